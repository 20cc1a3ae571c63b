/*
 * Reads a window's settings from its JSON fields through one chain of reader calls, whose Finish
 * result tells the caller whether the load succeeded.
 */
#include "ui/framework/WindowInfo.h"

#include "engine/content/FieldReader.h"

bool WindowInfo::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Enum("windowType", windowType)
        .Enum("openAnimType", openAnimType)
        .Enum("closeAnimType", closeAnimType)
        .Float("animTime", animTime, 0)
        .Bool("closeOnEmpty", closeOnEmpty)
        .Bool("mask", mask)
        .Vec3("defaultPos", defaultPos)
        .Vec3("openPos", openPos)
        .Int("group", group);
    return r.Finish();
}
