#pragma once
// Points the content loader at a fresh temporary folder for one test and back at the game's own
// content folder afterwards, so tests can write exactly the resources they need (`Write`, `Remove`).

#include "engine/content/Content.h"
#include "support/TempDir.h"

class TempContentRoot : public testsupport::TempDir {
public:
    TempContentRoot() : TempDir("qs-content") { qs::Content::SetRoot(Path()); }
    ~TempContentRoot() { qs::Content::SetRoot(QS_CONTENT_DIR); }
    TempContentRoot(const TempContentRoot&) = delete;
    TempContentRoot& operator=(const TempContentRoot&) = delete;
};
