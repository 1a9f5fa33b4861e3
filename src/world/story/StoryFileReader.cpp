/*
 * Turns the story's JSON text into a StoryLayout and stops at the first fault. Read parses the
 * text, checks the version, then walks the lists in a fixed order; ReadList wraps an entry in its
 * own Fields object and hands it to that entry's reader, which fills a site struct that is then
 * moved into the layout. The Fields objects of one Read share a single error string, and that
 * string being non-empty is what marks the run as failed. An entry's reader finishes with Done,
 * which compares the keys present with the keys asked for, so it has to come after the last read.
 */
#include "world/story/StoryFileReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "world/scene/WorldLayout.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

using Json = nlohmann::json;
using C = Constants;

// Named so that a call shows at a glance whether an absent field is a fault or keeps its default.
constexpr bool kRequired = true;
constexpr bool kOptional = false;

// A number as the file would show it: 12 rather than 12.000000.
std::string Number(float value) { return fmt::format("{:g}", value); }

// One entry's fields, read by name. The first fault is kept in `error`, prefixed with the
// entry's label; once there is one, every later read fails at once, so callers chain reads
// with && and stop at the first.
class Fields {
public:
    // Keeps references only, so the JSON object, the world and the error string must outlive this
    // object; the label is its own copy because Name extends it.
    Fields(const Json& object, std::string label, const WorldLayout& world, std::string& error)
        : object_(object), label_(std::move(label)), world_(world), error_(error) {
        // Reported here but not returned, since a constructor cannot; ReadList asks ok() before it
        // reads on.
        if (!object_.is_object()) Fail("should be an object");
    }

    // Adds what identifies the entry once it is read: "bosses[2]" becomes "bosses[2] (kBossCerebus)".
    void Name(const std::string& name) { label_ += " (" + name + ")"; }
    const std::string& label() const { return label_; }

    // Always returns false, so a reader can report and leave in one statement. A later fault never
    // replaces an earlier one.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = label_ + ": " + what;
        return false;
    }

    // Reads a whole number from low to high, both included. When an optional field is absent,
    // `out` keeps the value it came with, which is the default from the site struct.
    bool Int(const char* key, int& out, bool required, int low, int high) {
        const Json* value = Find(key, required);
        // Find gives null for three cases: an earlier fault, a required field just reported
        // missing, and an optional field left out. Only the last leaves ok() true.
        if (!value) return ok();
        // The JSON type decides, not the value: 12.0 is stored as a floating-point number and is
        // refused.
        if (!value->is_number_integer()) return Fail(fmt::format("field \"{}\" should be a whole number", key));
        // Taken as long long so the range is tested before narrowing: 3000000000 is reported as
        // out of range instead of wrapping to some int that might pass.
        const auto number = value->get<long long>();
        if (number < low || number > high) return Fail(fmt::format("field \"{}\" is {}, not {} to {}", key, number, low, high));
        out = static_cast<int>(number);
        return true;
    }

    // Accepts whole numbers as well as fractions, so 5 and 5.0 both do. The range test runs on the
    // double, before it is narrowed to float.
    bool Float(const char* key, float& out, bool required, float low, float high) {
        const Json* value = Find(key, required);
        if (!value) return ok();
        if (!value->is_number()) return Fail(fmt::format("field \"{}\" should be a number", key));
        const auto number = value->get<double>();
        // Written as a negated "inside" test because comparisons with NaN are false, so NaN would
        // count as out of range.
        if (!(number >= low && number <= high))
            return Fail(fmt::format("field \"{}\" is {}, not {} to {}", key, number, Number(low), Number(high)));
        out = static_cast<float>(number);
        return true;
    }

    // There is no required form: an absent flag leaves `out` at its default.
    bool Bool(const char* key, bool& out) {
        const Json* value = Find(key, kOptional);
        if (!value) return ok();
        if (!value->is_boolean()) return Fail(fmt::format("field \"{}\" should be true or false", key));
        out = value->get<bool>();
        return true;
    }

    // An empty text is refused with the same message as a wrong type, even where the field is
    // optional.
    bool Text(const char* key, std::string& out, bool required) {
        const Json* value = Find(key, required);
        if (!value) return ok();
        if (!value->is_string() || value->get_ref<const std::string&>().empty())
            return Fail(fmt::format("field \"{}\" should be a text", key));
        out = value->get<std::string>();
        return true;
    }

    // An enumerator by its name ("kBossCerebus"), or a kind by its word ("chest").
    template <typename Enum, std::size_t N>
    bool Kind(const char* key, Enum& out, const std::array<std::pair<std::string_view, Enum>, N>& names) {
        // The key doubles as the noun in the fault, as in: unknown type "kBossCat".
        const Json* value = Find(key, kRequired);
        return value && KindFrom(*value, "", key, out, names);
    }

    // `where` prefixes the fault ("opensSuperBosses[1]: "); `noun` is what the text names.
    template <typename Enum, std::size_t N>
    bool KindFrom(const Json& value, const std::string& where, const char* noun, Enum& out,
                  const std::array<std::pair<std::string_view, Enum>, N>& names) {
        // List elements reach this method without passing through Find, so the check for an
        // earlier fault is repeated here.
        if (!ok()) return false;
        if (!value.is_string()) return Fail(fmt::format("{}\"{}\" should be a text", where, noun));
        const auto& text = value.get_ref<const std::string&>();
        // The match is exact, including case, and `out` is written only on a match.
        for (const auto& [name, kind] : names) {
            if (name == text) {
                out = kind;
                return true;
            }
        }
        return Fail(fmt::format("{}unknown {} \"{}\"", where, noun, text));
    }

    // A place is [x, z] or [x, z, yaw]; it must be inside the playable square and not under water.
    bool Place(const char* key, StoryPlace& out) { return Find(key, kRequired) && PlaceFrom(object_[key], key, out); }

    // Takes the value itself rather than a key, so it serves both a single "at" field and the
    // elements of a task's marker list. `out` is filled before the ground is tested, so after a
    // false its contents must not be used.
    bool PlaceFrom(const Json& value, const std::string& what, StoryPlace& out) {
        const bool shaped = value.is_array() && (value.size() == 2 || value.size() == 3);
        bool numbers = shaped;
        // `shaped` guards the loop because indexing a value that is not an array is an error in
        // the JSON library; a list of the wrong length is not looked into either.
        for (std::size_t i = 0; shaped && i < value.size(); ++i) numbers = numbers && value[i].is_number();
        if (!numbers) return Fail(fmt::format("\"{}\" should be [x, z] or [x, z, yaw]", what));
        out.xz = {value[0].get<float>(), value[1].get<float>()};
        out.yaw = value.size() == 3 ? value[2].get<float>() : 0.0f;
        // "at (3, 4)" for an entry's own place, "markers[1] at (3, 4)" for one of a list.
        const std::string where = (what == "at" ? "" : what + " ") + fmt::format("at ({}, {})", Number(out.xz.x), Number(out.xz.y));
        // Finiteness is the only test the yaw gets, so 720 is accepted as it stands.
        if (!std::isfinite(out.xz.x) || !std::isfinite(out.xz.y) || !std::isfinite(out.yaw) ||
            !world_.bounds().Contains(out.xz.x, out.xz.y))
            return Fail(where + " is outside the playable square");
        // Asked after the bounds test, so the water look-up only sees points inside the playable
        // square.
        if (world_.IsUnderWater(out.xz.x, out.xz.y)) return Fail(where + " is under water");
        return true;
    }

    // Null means a fault has been recorded. An empty list is not null and is accepted, but the key
    // must be there: an entry type with nothing in it is written as [].
    const Json* Array(const char* key) {
        const Json* value = Find(key, kRequired);
        if (value && !value->is_array()) {
            Fail(fmt::format("field \"{}\" should be a list", key));
            return nullptr;
        }
        return value;
    }

    // Every field the entry holds must have been asked for: a misspelt one is a fault, not a default.
    bool Done() {
        if (!ok()) return false;
        // Goes through the keys in the JSON library's sorted order, so with two unknown fields the
        // alphabetically first is reported, not the first in the file.
        for (const auto& [key, value] : object_.items()) {
            if (!asked_.count(key)) return Fail(fmt::format("unknown field \"{}\"", key));
        }
        return true;
    }

    bool ok() const { return error_.empty(); }

private:
    // Returns a pointer into the parsed document, valid as long as the root in Read lives. The
    // other by-name reads all go through here.
    const Json* Find(const char* key, bool required) {
        // Recorded before the look-up, so that the set holds what the reader knows about, whether
        // or not the file has it. A field that is never asked for is unknown to Done.
        asked_.insert(key);
        if (!ok() || !object_.is_object()) return nullptr;
        auto it = object_.find(key);
        if (it == object_.end()) {
            if (required) Fail(fmt::format("missing field \"{}\"", key));
            return nullptr;
        }
        return &*it;
    }

    const Json& object_;
    std::string label_;
    const WorldLayout& world_;
    // Shared with the top-level Fields and the caller, which is how a fault in one entry stops the
    // whole read.
    std::string& error_;
    std::set<std::string> asked_;
};

// Builds a look-up table from enumerators, so the file's spelling follows C::Name. The table holds
// views, not copies, so the text behind C::Name must outlive it.
template <typename Enum, std::size_t N>
constexpr std::array<std::pair<std::string_view, Enum>, N> Names(const std::array<Enum, N>& values) {
    std::array<std::pair<std::string_view, Enum>, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = {C::Name(values[i]), values[i]};
    return names;
}

// kBossNone is left out, so a file cannot name it; it stays the mark of a type not yet read.
const auto kBossTypes = Names<C::EnemyBossType, 6>({C::EnemyBossType::kBossHorse, C::EnemyBossType::kBossElemental,
                                                     C::EnemyBossType::kBossPlantMonster, C::EnemyBossType::kBossFlyingMonster,
                                                     C::EnemyBossType::kBossCerebus, C::EnemyBossType::kBossDarkLord});
const auto kBookTypes = Names<C::BookType, 4>(
    {C::BookType::kBookLightning, C::BookType::kBookLight, C::BookType::kBookNature, C::BookType::kBookEarth});
// The creature kinds that may cast (every kind the game tunes but clan horses and fish).
const auto kCasterKinds = Names<C::EnemyType, 11>(
    {C::EnemyType::kEnemyDarkLord, C::EnemyType::kEnemyStag, C::EnemyType::kEnemyFlyingMonster, C::EnemyType::kEnemyHorse,
     C::EnemyType::kEnemyElemental, C::EnemyType::kEnemyPlantMonster, C::EnemyType::kEnemyRabbit, C::EnemyType::kEnemyCerebus,
     C::EnemyType::kEnemyBirdDino, C::EnemyType::kEnemyMantis, C::EnemyType::kEnemyCompsagnathus});
constexpr std::array<std::pair<std::string_view, TaskSite::Kind>, 3> kTaskKinds{
    {{"chest", TaskSite::Kind::kChest}, {"place", TaskSite::Kind::kPlace}, {"markers", TaskSite::Kind::kMarkers}}};
constexpr std::array<std::pair<std::string_view, PropSite::Kind>, 3> kPropKinds{
    {{"trunk", PropSite::Kind::kTrunk}, {"crate", PropSite::Kind::kCrate}, {"stone", PropSite::Kind::kStone}}};
// The fault text in ReadCaster spells out the same four names, so a change here has to be made
// there too.
constexpr std::array<std::string_view, 4> kCasterEffects{"ShadowBolt", "FlameBolt", "SporeBolt", "VenomBolt"};

// Also the upper limit for a clan's members.
constexpr int kManyGuards = 40;    // more would swamp a camp and the frame
// Upper limit for a caster's range, in world units.
constexpr float kFarReach = 500.0f;
// Upper limit for a family member's speed, in world units per second.
constexpr float kFastSpeed = 100.0f;

bool ReadFamily(Fields& f, FamilySite& site) {
    // The number comes first because it becomes part of the label: before it is read a fault says
    // "family[0]", afterwards "family[0] (member 2)".
    if (!f.Int("familyNumber", site.familyNumber, kRequired, 1, 4)) return false;
    f.Name(fmt::format("member {}", site.familyNumber));
    return f.Place("at", site.waiting) && f.Float("speed", site.speed, kRequired, 0.0f, kFastSpeed) &&
           f.Float("runAnimSpeed", site.runAnimSpeed, kOptional, 0.1f, 5.0f) &&
           f.Float("ignoreDirectionDelay", site.ignoreDirectionDelay, kOptional, 0.0f, 60.0f) &&
           f.Bool("isHelpful", site.isHelpful) && f.Bool("canFly", site.canFly) && f.Done();
}

// Serves both boss lists; `opensClans` is true for "bosses" and false for "superBosses".
bool ReadBoss(Fields& f, BossSite& site, bool opensClans) {
    if (!f.Kind("type", site.type, kBossTypes)) return false;
    f.Name(std::string(C::Name(site.type)));
    if (!f.Place("at", site.place) || !f.Int("guards", site.guards, kOptional, 0, kManyGuards) ||
        !f.Int("task", site.task, kOptional, 0, 1'000'000))
        return false;
    // For a super boss the field is not even asked for, so Done refuses an "opensClan" there as an
    // unknown field instead of ignoring it.
    if (opensClans && !f.Int("opensClan", site.opensClan, kOptional, 0, 4)) return false;
    return f.Done();
}

bool ReadClan(Fields& f, ClanSite& site) {
    if (!f.Int("clanNumber", site.clanNumber, kRequired, 1, 4)) return false;
    f.Name(fmt::format("clan {}", site.clanNumber));
    if (!f.Place("at", site.place) || !f.Int("members", site.members, kOptional, 0, kManyGuards) ||
        !f.Int("matIndex", site.matIndex, kRequired, 0, 1000) || !f.Int("task", site.task, kOptional, 0, 1'000'000))
        return false;
    // The list must be present even when the clan opens nothing. If it is missing or not a list,
    // the loop is skipped and Done returns false because of the recorded fault.
    const Json* opens = f.Array("opensSuperBosses");
    for (std::size_t i = 0; opens && i < opens->size(); ++i) {
        C::EnemyBossType type = C::EnemyBossType::kBossNone;
        if (!f.KindFrom((*opens)[i], fmt::format("opensSuperBosses[{}]: ", i), "type", type, kBossTypes)) return false;
        site.opensSuperBosses.push_back(type);
    }
    return f.Done();
}

bool ReadTask(Fields& f, TaskSite& site) {
    if (!f.Int("taskNumber", site.taskNumber, kRequired, 1, 1'000'000)) return false;
    f.Name(fmt::format("task {}", site.taskNumber));
    // The kind must be known before the markers, since it decides how many are allowed.
    if (!f.Kind("kind", site.kind, kTaskKinds)) return false;
    const Json* markers = f.Array("markers");
    if (!markers) return false;
    // A minimum for a set of markers, an exact count otherwise: three markers pass for "markers"
    // but fail for "chest".
    const std::size_t wanted = site.kind == TaskSite::Kind::kMarkers ? 2 : 1;
    if (site.kind == TaskSite::Kind::kMarkers ? markers->size() < wanted : markers->size() != wanted)
        return f.Fail(site.kind == TaskSite::Kind::kMarkers ? "a set of markers needs at least 2 markers"
                                                            : "a chest or a place has exactly 1 marker");
    for (std::size_t i = 0; i < markers->size(); ++i) {
        StoryPlace place;
        if (!f.PlaceFrom((*markers)[i], fmt::format("markers[{}]", i), place)) return false;
        site.markers.push_back(place);
    }
    return f.Int("reward", site.reward, kOptional, 0, 1'000'000) && f.Text("text", site.text, kRequired) &&
           f.Bool("hiddenUntilActivated", site.hiddenUntilActivated) && f.Done();
}

bool ReadBook(Fields& f, BookSite& site) {
    if (!f.Kind("type", site.type, kBookTypes)) return false;
    f.Name(std::string(C::Name(site.type)));
    return f.Place("at", site.place) && f.Text("text", site.text, kRequired) && f.Done();
}

bool ReadGuide(Fields& f, GuideSite& site) { return f.Place("at", site.place) && f.Done(); }

bool ReadCaster(Fields& f, CasterSite& site) {
    // No Name call is made for casters, so their faults carry only the position, such as
    // "casters[1]".
    if (!f.Kind("kind", site.kind, kCasterKinds) || !f.Place("at", site.place) || !f.Text("effect", site.effect, kRequired))
        return false;
    if (std::find(kCasterEffects.begin(), kCasterEffects.end(), site.effect) == kCasterEffects.end())
        return f.Fail(fmt::format("unknown effect \"{}\" (ShadowBolt, FlameBolt, SporeBolt, VenomBolt)", site.effect));
    return f.Float("range", site.range, kOptional, 1.0f, kFarReach) && f.Done();
}

bool ReadProp(Fields& f, PropSite& site) {
    return f.Kind("kind", site.kind, kPropKinds) && f.Place("at", site.place) &&
           f.Bool("resetPlacement", site.resetPlacement) && f.Done();
}

bool ReadFire(Fields& f, FireSite& site) {
    return f.Place("at", site.place) && f.Float("radius", site.radius, kOptional, 0.5f, 30.0f) && f.Done();
}

// Reads every entry of the list `key` with `read`, each labelled "key[i]".
template <typename Site, typename Read>
bool ReadList(Fields& top, const char* key, std::vector<Site>& out, const WorldLayout& world, std::string& error,
              Read read) {
    // A failed entry leaves the ones before it in `out`. The result is true for an empty list and
    // false when the list itself is missing or of the wrong type.
    const Json* list = top.Array(key);
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        Fields fields((*list)[i], fmt::format("{}[{}]", key, i), world, error);
        // Starts from the struct's defaults, which the optional reads then leave alone.
        Site site;
        if (!fields.ok() || !read(fields, site)) return false;
        out.push_back(std::move(site));
    }
    return list != nullptr;
}

// Tips are plain strings, not objects, so they bypass Fields.
bool ReadTips(Fields& top, std::vector<std::string>& tips, std::string& error) {
    const Json* list = top.Array("tips");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const Json& tip = (*list)[i];
        if (!tip.is_string() || tip.get_ref<const std::string&>().empty()) {
            // Can be assigned directly without losing an earlier fault: Array returns a list only
            // while the error string is still empty.
            error = fmt::format("tips[{}]: should be a text", i);
            return false;
        }
        tips.push_back(tip.get<std::string>());
    }
    return list != nullptr;
}

}  // namespace

bool StoryFileReader::Read(std::string_view text, const WorldLayout& world, StoryLayout& out, std::string& error) {
    // Required, not just tidy: text left over from an earlier call would make the first read fail
    // at once. `out` is not reset likewise, and the lists are appended to, so it should come in
    // fresh.
    error.clear();
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // below.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "the layout file is not readable JSON";
        return false;
    }
    Fields top(root, "the layout file", world, error);
    // Checked before anything else, so a file of another version is refused for its version and
    // not for some field that differs.
    if (!top.Int("version", out.version, kRequired, 0, 1'000'000)) return false;
    if (out.version != StoryLayout::kVersion)
        return top.Fail(fmt::format("version {} is not {}, the version this game reads", out.version, StoryLayout::kVersion));
    // The chain stops at the first false, so its order decides which of several faults is
    // reported. top.Done comes last, when every top-level key has been asked for.
    return top.Float("unlockDelayMinutes", out.unlockDelayMinutes, kOptional, 0.0f, 24.0f * 60.0f) &&
           ReadList(top, "family", out.family, world, error, ReadFamily) &&
           ReadList(top, "bosses", out.bosses, world, error, [](Fields& f, BossSite& s) { return ReadBoss(f, s, true); }) &&
           ReadList(top, "superBosses", out.superBosses, world, error,
                    [](Fields& f, BossSite& s) { return ReadBoss(f, s, false); }) &&
           ReadList(top, "clans", out.clans, world, error, ReadClan) &&
           ReadList(top, "tasks", out.tasks, world, error, ReadTask) &&
           ReadList(top, "books", out.books, world, error, ReadBook) && ReadTips(top, out.tips, error) &&
           ReadList(top, "guides", out.guides, world, error, ReadGuide) &&
           ReadList(top, "casters", out.casters, world, error, ReadCaster) &&
           ReadList(top, "props", out.props, world, error, ReadProp) &&
           ReadList(top, "fires", out.fires, world, error, ReadFire) && top.Done();
}

}  // namespace velmora
