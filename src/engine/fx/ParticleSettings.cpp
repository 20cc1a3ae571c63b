/*
 * Turns a component's JSON fields into ParticleSettings, refusing the whole set at the first value
 * that does not fit. Each reader looks up one key, leaves its target alone when the key is absent,
 * and otherwise checks the value before storing it; a failure writes the error text and returns
 * false, which stops the chain of calls in the parser. The parser fills a local copy that starts
 * from the defaults and hands it over only once everything has passed. Order matters in one place:
 * the duration is read before the bursts, whose times are checked against it. The sampling of a
 * range, used at each birth, also lives here.
 */
#include "engine/fx/ParticleSettings.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

namespace qs {

// Draws from the shared random source, so the order in which a spawning particle samples its
// ranges is part of what makes a seeded run repeat.
float FloatRange::Sample() const {
    return Random::Range(min, max);
}

namespace {

using Json = nlohmann::json;

// Whether a lower limit is allowed itself or only values above it.
enum class Bound { AtLeast, MoreThan };

// The finiteness test comes first, so NaN and both infinities fail whatever the limit is. That
// lets a caller pass minus infinity as `min` to mean any finite number.
bool Within(float v, float min, Bound bound) {
    return std::isfinite(v) && (bound == Bound::MoreThan ? v > min : v >= min);
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Content that names a field nobody reads is almost always a typing mistake, so it is an error.
bool OnlyKnownFields(const Json& j, std::initializer_list<std::string_view> known, std::string_view prefix,
                     std::string& error) {
    // `j` must be an object, since only an object's iterator has keys; callers check that before
    // they come here.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            // The prefix turns the bare key into a path: with "bursts[2]." and a key "tme" the
            // message names "bursts[2].tme".
            error = "unknown field " + Quoted(std::string(prefix) + it.key());
            return false;
        }
    }
    return true;
}

bool ReadBool(const Json& j, const char* key, bool& out, std::string& error) {
    auto it = j.find(key);
    // An absent key counts as success and leaves `out` untouched, which is how the defaults
    // survive.
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        error = Quoted(key) + " must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A finite number within the bound; `what` says what it must be when it is not.
bool ReadNumber(const Json& j, const char* key, float& out, float min, Bound bound, const char* what,
                std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // The type test has to come before the conversion, because `get<float>` throws on a string or
    // an object.
    if (!it->is_number() || !Within(it->get<float>(), min, bound)) {
        error = Quoted(key) + " must be " + what;
        return false;
    }
    out = it->get<float>();
    return true;
}

// A constant or a [min, max] pair, each value within the bound.
bool ReadRange(const Json& j, const char* key, FloatRange& out, float min, Bound bound, const char* what,
               std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // Shared by the single value and both ends of a pair, so a lifetime of [0, 1] is refused just
    // as a plain 0 is: its lower end is not more than 0.
    auto fits = [&](const Json& v) { return v.is_number() && Within(v.get<float>(), min, bound); };
    FloatRange r;
    // A number becomes a range with equal ends: 2 gives {2, 2} and [1, 3] gives {1, 3}, while [3,
    // 1] falls through to the error. An array is no number, so it fails this test and goes on to
    // the pair branch.
    if (fits(*it)) {
        r.min = r.max = it->get<float>();
    } else if (it->is_array() && it->size() == 2 && fits((*it)[0]) && fits((*it)[1]) &&
               (*it)[0].get<float>() <= (*it)[1].get<float>()) {
        r.min = (*it)[0].get<float>();
        r.max = (*it)[1].get<float>();
    } else {
        error = Quoted(key) + " must be " + what + ", or a range [min, max] of them with min <= max";
        return false;
    }
    out = r;
    return true;
}

bool ReadShape(const Json& j, EmitterShape& out, std::string& error) {
    auto it = j.find("shape");
    if (it == j.end()) return true;
    if (!it->is_object()) {
        error = "\"shape\" must be an object with a \"type\"";
        return false;
    }
    // The type is settled first because it decides which other fields are allowed. A missing type,
    // one that is no string and an unknown name all end as an empty optional and share one error.
    auto type = it->find("type");
    auto parsed = type != it->end() && type->is_string()
                      ? EnumParse<EmitterShapeType>(type->get<std::string>())
                      : std::nullopt;
    if (!parsed) {
        error = "\"shape.type\" must be \"point\", \"sphere\", \"cone\" or \"box\"";
        return false;
    }
    EmitterShape shape;
    shape.type = *parsed;
    static constexpr std::string_view POINT_FIELDS[] = {"type"};
    static constexpr std::string_view SPHERE_FIELDS[] = {"type", "radius"};
    static constexpr std::string_view CONE_FIELDS[] = {"type", "radius", "angle"};
    static constexpr std::string_view BOX_FIELDS[] = {"type", "size"};
    std::span<const std::string_view> known = POINT_FIELDS;
    if (shape.type == EmitterShapeType::Sphere) known = SPHERE_FIELDS;
    if (shape.type == EmitterShapeType::Cone) known = CONE_FIELDS;
    if (shape.type == EmitterShapeType::Box) known = BOX_FIELDS;
    // Once this loop has passed, the lookups below can only find fields that belong to the shape.
    // They need not ask for the type again: a "radius" on a box has already been refused here.
    for (auto f = it->begin(); f != it->end(); ++f) {
        if (std::find(known.begin(), known.end(), f.key()) == known.end()) {
            error = "a " + std::string(EnumName(shape.type)) + " shape has no field " +
                    Quoted("shape." + f.key());
            return false;
        }
    }
    if (auto r = it->find("radius"); r != it->end()) {
        if (!r->is_number() || !Within(r->get<float>(), 0, Bound::AtLeast)) {
            error = "\"shape.radius\" must be a number, 0 or more";
            return false;
        }
        shape.radius = r->get<float>();
    }
    if (auto a = it->find("angle"); a != it->end()) {
        // Written as negated comparisons so that NaN, for which every comparison is false, is
        // refused too. Both 0 and 90 are accepted.
        if (!a->is_number() || !(a->get<float>() >= 0) || !(a->get<float>() <= 90)) {
            error = "\"shape.angle\" must be a number of degrees from 0 to 90";
            return false;
        }
        shape.angle = a->get<float>();
    }
    if (auto s = it->find("size"); s != it->end()) {
        bool ok = s->is_array() && s->size() == 3;
        // `ok` in the loop condition keeps a value that is no array of three from being indexed,
        // and ends the loop at the first bad element.
        for (size_t i = 0; ok && i < 3; ++i)
            ok = (*s)[i].is_number() && (*s)[i].get<float>() >= 0;
        if (!ok) {
            error = "\"shape.size\" must be an array of three numbers, 0 or more";
            return false;
        }
        shape.size = {(*s)[0].get<float>(), (*s)[1].get<float>(), (*s)[2].get<float>()};
    }
    out = shape;
    return true;
}

bool ReadBursts(const Json& j, float duration, std::vector<ParticleBurst>& out, std::string& error) {
    auto it = j.find("bursts");
    if (it == j.end()) return true;
    if (!it->is_array()) {
        error = "\"bursts\" must be an array of {\"time\", \"count\"} objects";
        return false;
    }
    std::vector<ParticleBurst> bursts;
    bursts.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& b = (*it)[i];
        std::string where = "bursts[" + std::to_string(i) + "]";
        if (!b.is_object()) {
            error = Quoted(where) + " must be an object with \"time\" and \"count\"";
            return false;
        }
        if (!OnlyKnownFields(b, {"time", "count"}, where + ".", error)) return false;
        auto time = b.find("time");
        if (time == b.end() || !time->is_number() || !(time->get<float>() >= 0) ||
            !(time->get<float>() < duration)) {
            error = Quoted(where + ".time") + " must be a number of seconds from 0 to less than the duration";
            return false;
        }
        auto count = b.find("count");
        // The limits are compared as `long long`, so a count like 5000000000 is refused before it
        // is narrowed to `int`. A number written as 3.0 is stored as floating point and is refused
        // as well.
        if (count == b.end() || !count->is_number_integer() || count->get<long long>() < 1 ||
            count->get<long long>() > MAX_PARTICLES_LIMIT) {
            error = Quoted(where + ".count") + " must be a whole number from 1 to " +
                    std::to_string(MAX_PARTICLES_LIMIT);
            return false;
        }
        bursts.push_back({time->get<float>(), count->get<int>()});
    }
    // Emission walks the bursts with one index and stops at the first that is not yet due, so an
    // early burst listed after a late one would be held back. Times 2, 0.5, 2 become 0.5, 2, 2,
    // with equal times in content order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    out = std::move(bursts);
    return true;
}

// Reads the keys of a curve: objects with "t" (ascending, in [0, 1]) and the fields `readValue` takes.
template <typename T, typename ReadValue>
bool ReadCurve(const Json& j, const char* key, std::initializer_list<std::string_view> fields,
               const char* shapeText, LifeCurve<T>& out, std::string& error, ReadValue readValue) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // An empty array is refused because evaluating a curve reads its last key, which must exist.
    if (!it->is_array() || it->empty() || it->size() > MAX_LIFE_CURVE_KEYS) {
        error = Quoted(key) + " must be an array of 1 to " + std::to_string(MAX_LIFE_CURVE_KEYS) + " keys " +
                shapeText;
        return false;
    }
    LifeCurve<T> curve;
    // A new curve already holds one key at 0. Left in, it would stand before the content's keys
    // and take one of the places they need.
    curve.Clear();
    float previous = 0;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& k = (*it)[i];
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!k.is_object()) {
            error = Quoted(where) + " must be a key " + shapeText;
            return false;
        }
        if (!OnlyKnownFields(k, fields, where + ".", error)) return false;
        auto t = k.find("t");
        // `previous` starts at 0, so one comparison gives both the lower limit of the first key
        // and the order of the rest. Equal ages are allowed and make a jump: with values 1 and 3
        // both at 0.5, the curve arrives at 1 and goes on from 3.
        if (t == k.end() || !t->is_number() || !(t->get<float>() >= previous) || !(t->get<float>() <= 1)) {
            error = Quoted(where + ".t") + " must be a number from 0 to 1, not below the key before";
            return false;
        }
        previous = t->get<float>();
        T value{};
        if (!readValue(k, where, value, error)) return false;
        // The result can be ignored: the size check above keeps the keys within the curve's
        // capacity.
        curve.Add(previous, value);
    }
    out = curve;
    return true;
}

// The size is required and multiplies the particle's start size: 0.5 on a start size of 0.4 draws
// it at 0.2.
bool ReadSizeKey(const Json& k, const std::string& where, float& value, std::string& error) {
    auto s = k.find("size");
    if (s == k.end() || !s->is_number() || !(s->get<float>() >= 0)) {
        error = Quoted(where + ".size") + " must be a number, 0 or more";
        return false;
    }
    value = s->get<float>();
    return true;
}

bool ReadColorKey(const Json& k, const std::string& where, Color& value, std::string& error) {
    auto c = k.find("color");
    auto parsed = c != k.end() && c->is_string() ? ParseColor(c->get<std::string>()) : std::nullopt;
    if (!parsed) {
        error = Quoted(where + ".color") + " must be a colour \"#RRGGBB\"";
        return false;
    }
    value = *parsed;
    // Alpha is optional; without it the key keeps the alpha that came with the parsed colour. On
    // failure `value` may already hold the colour, which does no harm because the caller drops the
    // whole curve.
    if (auto a = k.find("alpha"); a != k.end()) {
        if (!a->is_number() || !(a->get<float>() >= 0) || !(a->get<float>() <= 1)) {
            error = Quoted(where + ".alpha") + " must be a number from 0 to 1";
            return false;
        }
        value.a = a->get<float>();
    }
    return true;
}

// "startColor": one colour, or a list of 1 to MAX_START_COLORS colours.
bool ReadStartColors(const Json& j, std::vector<Color>& out, std::string& error) {
    auto it = j.find("startColor");
    if (it == j.end()) return true;
    const std::string what = "\"startColor\" must be a colour \"#RRGGBB\" or a list of 1 to " +
                             std::to_string(MAX_START_COLORS) + " colours";
    std::vector<Color> colors;
    auto add = [&](const Json& v) {
        auto parsed = v.is_string() ? ParseColor(v.get<std::string>()) : std::nullopt;
        if (parsed) colors.push_back(*parsed);
        return parsed.has_value();
    };
    // For an array this checks only the length and the loop below adds the colours; a single
    // colour is added right here. An empty list is an error, although leaving the field out gives
    // an empty vector, which means white.
    bool ok = it->is_array() ? !it->empty() && it->size() <= MAX_START_COLORS : add(*it);
    if (ok && it->is_array())
        for (const Json& v : *it)
            ok = ok && add(v);
    if (!ok) {
        error = what;
        return false;
    }
    out = std::move(colors);
    return true;
}

} // namespace

bool ParseParticleSettings(const Json& j, ParticleSettings& out, std::string& error) {
    if (!j.is_object()) {
        error = "the fields must be an object";
        return false;
    }
    // "type" names the component in content; everything else is ours.
    if (!OnlyKnownFields(j,
                         {"type", "duration", "loop", "playOnAwake", "emissionRate", "bursts", "maxParticles",
                          "startLifetime", "startSpeed", "startSize", "shape", "gravity", "sizeOverLife",
                          "colorOverLife", "startColor", "space"},
                         "", error))
        return false;

    ParticleSettings s;
    // The duration must be above 0 because emission advances through a frame in pieces no longer
    // than the cycle. With a duration of 0 each piece would be empty, and a looping effect would
    // never get through the frame.
    if (!ReadNumber(j, "duration", s.duration, 0, Bound::MoreThan, "a number of seconds, more than 0",
                    error) ||
        !ReadBool(j, "loop", s.loop, error) || !ReadBool(j, "playOnAwake", s.playOnAwake, error) ||
        !ReadNumber(j, "emissionRate", s.emissionRate, 0, Bound::AtLeast,
                    "a number of particles per second, 0 or more", error) ||
        !ReadBursts(j, s.duration, s.bursts, error))
        return false;

    // The effect sizes its particle store to this number as soon as it is configured, so the upper
    // limit also bounds that allocation.
    if (auto m = j.find("maxParticles"); m != j.end()) {
        if (!m->is_number_integer() || m->get<long long>() < 1 || m->get<long long>() > MAX_PARTICLES_LIMIT) {
            error =
                "\"maxParticles\" must be a whole number from 1 to " + std::to_string(MAX_PARTICLES_LIMIT);
            return false;
        }
        s.maxParticles = m->get<int>();
    }

    // As a lower limit this lets every finite number through, negative ones included: a negative
    // speed sends particles against their birth direction, and negative gravity pulls them up.
    constexpr float ANY = -std::numeric_limits<float>::infinity();
    // A lifetime has to be above 0 because a particle's age is divided by it to find its place on
    // the life curves.
    if (!ReadRange(j, "startLifetime", s.startLifetime, 0, Bound::MoreThan, "a number of seconds more than 0",
                   error) ||
        !ReadRange(j, "startSpeed", s.startSpeed, ANY, Bound::AtLeast, "a number", error) ||
        !ReadRange(j, "startSize", s.startSize, 0, Bound::AtLeast, "a number 0 or more", error) ||
        !ReadShape(j, s.shape, error) ||
        !ReadNumber(j, "gravity", s.gravity, ANY, Bound::AtLeast, "a number", error))
        return false;

    if (!ReadCurve(j, "sizeOverLife", {"t", "size"}, "{\"t\", \"size\"}", s.sizeOverLife, error,
                   ReadSizeKey) ||
        !ReadCurve(j, "colorOverLife", {"t", "color", "alpha"}, "{\"t\", \"color\", \"alpha\"}",
                   s.colorOverLife, error, ReadColorKey))
        return false;

    if (!ReadStartColors(j, s.startColors, error)) return false;

    if (auto sp = j.find("space"); sp != j.end()) {
        auto parsed = sp->is_string() ? EnumParse<SimulationSpace>(sp->get<std::string>()) : std::nullopt;
        if (!parsed) {
            error = "\"space\" must be \"local\" or \"world\"";
            return false;
        }
        s.space = *parsed;
    }

    // Nothing can fail after this point, so the caller's settings change completely or not at all.
    out = std::move(s);
    return true;
}

} // namespace qs
