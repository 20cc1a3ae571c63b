/*
 * Exercises the path from JSON text to a template and from a template to live game objects, using
 * GoogleTest. Text goes in either through ParseTemplate, as already parsed JSON, or through
 * LoadTemplate, as a file written below a TempContentRoot; Instantiate or InstantiateNode then
 * builds objects whose placement, activity and probe components are checked. Several tests take
 * ParseTemplate's result as the reference and require the same status, tree or error from
 * LoadTemplate. The fixture registers the probe types before each test body, and tests that use
 * shapes register the visual components themselves. The later tests also cover path rules, scene
 * files and how many components a reading makes.
 */
#include "engine/content/Template.h"

#include "content/TempContentRoot.h"
#include "content/SameTemplate.h"
#include "content/TemplateTestComponents.h"
#include "engine/content/SceneFile.h"
#include "scene/FoundationTest.h"
#include "support/NearVec3.h"

#include <algorithm>
#include <vector>

using nlohmann::json;
using qs::GameObject;
using qs::Vec3;
using testsupport::Near;

namespace {

// The tests lean on these exact values. ReaderProbe stands before the FieldProbe it is expected to
// see, Hook has no layer of its own, Lamp is inactive and its FieldProbe gives no value, and the
// yaw and scale on the root make local and world positions differ. Changing one of them means
// changing the expected numbers in several tests.
const char* CRANE = R"({
  "name": "Crane",
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "layer": 5,
  "components": [{"type": "ReaderProbe"}, {"type": "FieldProbe", "value": 42}],
  "children": [
    {"name": "Hook", "position": [0, 10, 0], "components": [{"type": "FieldProbe", "value": 7}],
     "children": [{"name": "Tip", "position": [0, 0, 1]}]},
    {"name": "Lamp", "active": false, "layer": 3, "components": [{"type": "FieldProbe"}]}
  ]
})";

// Turns a text that should be valid into a template. The status is checked with EXPECT because
// GoogleTest's ASSERT macros return without a value and so cannot be used in a function that
// returns one; a failure is recorded here with the loader's message and the test goes on.
qs::TemplatePtr Parse(const char* text) {
    qs::TemplateLoad load = qs::ParseTemplate(json::parse(text), "Prefab/Test");
    EXPECT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
    return load.value;
}

} // namespace

class ContentTemplate : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // The probe types must be known before a template is parsed: an unregistered type name
        // makes the whole template malformed with an "unknown component type" error.
        RegisterTemplateTestComponents();
    }
};

TEST_F(ContentTemplate, InstantiateBuildsTheTreeWithLocalPlacement) {
    GameObject* parent = GameObject::Create("Quay");
    // The parent is moved away from the origin so that local and world placement cannot be
    // confused: the crane's local x stays 1 while its world x is 100 + 1 = 101.
    parent->transform().SetLocalPosition({100, 0, 0});
    GameObject* crane = qs::Instantiate(Parse(CRANE), &parent->transform());
    ASSERT_NE(crane, nullptr);

    EXPECT_EQ(crane->name(), "Crane");
    EXPECT_EQ(crane->transform().parent(), &parent->transform());
    EXPECT_TRUE(Near(crane->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(crane->transform().position(), {101, 2, 3}));
    EXPECT_TRUE(Near(crane->transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(crane->transform().localScale(), {2, 2, 2}));
    EXPECT_EQ(crane->layer, 5);
    // The two entries of the "components" array are what is counted here; the transform does not
    // add to the number.
    EXPECT_EQ(crane->Components().size(), 2u);
    EXPECT_EQ(crane->GetComponent<FieldProbe>()->value, 42);

    // Counts direct children, so Tip, a child of Hook, is not included. The check must stop the
    // test on failure because the next lines index children 0 and 1.
    ASSERT_EQ(crane->transform().childCount(), 2);
    GameObject& hook = crane->transform().GetChild(0)->gameObject();
    GameObject& lamp = crane->transform().GetChild(1)->gameObject();
    EXPECT_EQ(hook.name(), "Hook");
    EXPECT_EQ(lamp.name(), "Lamp");
    EXPECT_TRUE(Near(hook.transform().localPosition(), {0, 10, 0}));
    EXPECT_EQ(hook.GetComponent<FieldProbe>()->value, 7);
    EXPECT_TRUE(hook.GetComponent<FieldProbe>()->awake);
    // Hook gives no layer and gets 0, not the crane's 5: a layer is not inherited from the parent
    // node.
    EXPECT_EQ(hook.layer, 0);
    EXPECT_EQ(lamp.layer, 3);
    // The slash steps from a child to its own child. Hook's local height of 10 is doubled by the
    // crane's scale, so the tip ends at y = 2 + 20 = 22, and z stays at the crane's 3.
    ASSERT_NE(crane->transform().Find("Hook/Tip"), nullptr);
    // The tip sits one unit along the crane's forward, which the yaw turns onto +x, doubled by the scale.
    EXPECT_TRUE(Near(crane->transform().Find("Hook/Tip")->position(), {101 + 2, 2 + 20, 3}));
}

TEST_F(ContentTemplate, AnInactiveChildStaysInactiveAndAsleep) {
    GameObject* crane = qs::Instantiate(Parse(CRANE), nullptr);
    GameObject* lamp = &crane->transform().Find("Lamp")->gameObject();
    EXPECT_TRUE(crane->activeInHierarchy());
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(lamp->activeInHierarchy());
    EXPECT_FALSE(lamp->GetComponent<FieldProbe>()->awake);
    // Waking is put off, not skipped. The crane above is already active, so switching on the lamp
    // itself makes it active in the hierarchy, and its probe must be awake as soon as SetActive
    // returns.
    lamp->SetActive(true);
    EXPECT_TRUE(lamp->GetComponent<FieldProbe>()->awake);
}

// The inactive flag must count on the root node too, and must take hold before components wake: a
// root built active and switched off afterwards would leave its probe awake.
TEST_F(ContentTemplate, AnInactiveRootIsMadeInactive) {
    GameObject* go = qs::Instantiate(Parse(R"({"name": "Off", "active": false,
        "components": [{"type": "FieldProbe", "value": 1}]})"),
                                     nullptr);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(go->GetComponent<FieldProbe>()->awake);
}

// ReaderProbe comes first in the crane's list and Hook is built as a child, so waking each
// component as soon as it was made would come too early to see either value. The 42 from the
// sibling and the 7 from the child show that the fields of the whole tree are in place first.
TEST_F(ContentTemplate, EveryComponentReadsItsFieldsBeforeAnyWakes) {
    GameObject* crane = qs::Instantiate(Parse(CRANE), nullptr);
    auto* reader = crane->GetComponent<ReaderProbe>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->siblingValue, 42);
    EXPECT_EQ(reader->childValue, 7);
}

// The first copy takes the components that checked the fields when the template was read; every copy,
// whichever part of the tree comes first, must still get its own components with the same fields.
TEST_F(ContentTemplate, EveryCopyHasItsOwnComponentsWithTheTemplatesFields) {
    struct Case {
        const char* name;
        bool hookFirst; // a copy of the Hook node before the copies of the whole tree
    };
    for (const Case c : {Case{"whole tree first", false}, Case{"one node first", true}}) {
        // Parsed anew for each case, because the first copy uses up the components made during
        // reading. A template shared by both cases would reach the second one with those already
        // taken, and the order under test would no longer matter.
        qs::TemplatePtr tmpl = Parse(CRANE);
        // Refers into the template's own tree, so tmpl has to outlive its use. Index 0 is Hook,
        // the first child in CRANE.
        const qs::TemplateNode& hookNode = tmpl->root.children[0];
        GameObject* hook = c.hookFirst ? qs::InstantiateNode(tmpl, hookNode, nullptr) : nullptr;
        GameObject* first = qs::Instantiate(tmpl, nullptr);
        GameObject* second = qs::Instantiate(tmpl, nullptr);
        if (!c.hookFirst) hook = qs::InstantiateNode(tmpl, hookNode, nullptr);

        // Gathers the probe addresses of one case: three from each of the two whole copies and one
        // from the separate hook, seven in total.
        std::vector<const FieldProbe*> seen;
        for (GameObject* copy : {first, second}) {
            auto* root = copy->GetComponent<FieldProbe>();
            auto* child = copy->transform().Find("Hook")->gameObject().GetComponent<FieldProbe>();
            auto* lamp = copy->transform().Find("Lamp")->gameObject().GetComponent<FieldProbe>();
            ASSERT_TRUE(root && child && lamp) << c.name;
            EXPECT_EQ(root->value, 42) << c.name;
            EXPECT_EQ(child->value, 7) << c.name;
            // Lamp's entry has no "value", so the probe keeps its default of -1. A 42 or 7 here
            // would mean that fields had leaked over from another node's component.
            EXPECT_EQ(lamp->value, -1) << c.name;
            EXPECT_TRUE(root->awake) << c.name;
            seen.insert(seen.end(), {root, child, lamp});
        }
        auto* hookProbe = hook->GetComponent<FieldProbe>();
        ASSERT_NE(hookProbe, nullptr) << c.name;
        EXPECT_EQ(hookProbe->value, 7) << c.name;
        seen.push_back(hookProbe);
        // Sorting puts equal addresses side by side, so adjacent_find reaches the end exactly when
        // no component appears twice.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << c.name << ": a shared component";
    }
}

TEST_F(ContentTemplate, MalformedNodesAreRejectedWithAClearError) {
    struct Case {
        const char* text;
        const char* error;
    };
    // An error starts with the path of the node at fault: "root" when the top node has no usable
    // name, names joined by slashes below it, and "?" for a nameless child. A fault inside a
    // component adds its type, as in "A/B: FieldProbe: ...". The texts are compared in full, so
    // rewording a message in the loader means updating it here.
    const Case cases[] = {
        {R"([1, 2])", "root: a node must be an object"},
        {R"({"position": [0, 0, 0]})", "root: a node needs a \"name\""},
        {R"({"name": ""})", "root: a node needs a \"name\""},
        {R"({"name": "A", "active": "yes"})", "A: \"active\" must be true or false"},
        {R"({"name": "A", "layer": 1.5})", "A: \"layer\" must be an integer"},
        {R"({"name": "A", "position": [1, 2]})", "A: \"position\" must be an array of three numbers"},
        {R"({"name": "A", "rotation": [0, "90", 0]})", "A: \"rotation\" must be an array of three numbers"},
        {R"({"name": "A", "scale": 2})", "A: \"scale\" must be an array of three numbers"},
        {R"({"name": "A", "components": {}})", "A: \"components\" must be an array"},
        {R"({"name": "A", "components": [{"value": 1}]})", "A: a component needs a \"type\""},
        {R"({"name": "A", "components": [{"type": "NoSuchThing"}]})",
         "A: unknown component type \"NoSuchThing\""},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "FieldProbe", "value": "x"}]}]})",
         "A/B: FieldProbe: \"value\" must be an integer"},
        {R"({"name": "A", "children": [{"active": true}]})", "A/?: a node needs a \"name\""},
        {R"({"name": "A", "children": {}})", "A: \"children\" must be an array"},
    };
    for (const Case& c : cases) {
        // Each text is valid JSON, so json::parse succeeds and the rejection comes from
        // ParseTemplate's own checks.
        qs::TemplateLoad load = qs::ParseTemplate(json::parse(c.text), "Prefab/Bad");
        EXPECT_EQ(load.status, qs::TemplateStatus::Malformed) << c.text;
        EXPECT_EQ(load.value, nullptr) << c.text;
        EXPECT_EQ(load.error, c.error) << c.text;
    }
}

// LoadTemplate reads the text itself and leaves what it does not take to the parsed JSON; either way
// the template (or the error) must be the one ParseTemplate makes of the same text.
TEST_F(ContentTemplate, LoadTemplateMakesWhatParseTemplateMakesOfTheText) {
    // Picks texts where a direct reader could drift from the parsed JSON: unknown keys, keys out
    // of the usual order, escapes, odd number forms and trailing text. With the name given twice,
    // for example, the JSON library keeps the last value, so both ways must agree on "B". No
    // expected result is listed, since ParseTemplate supplies it.
    const char* texts[] = {
        CRANE,
        R"({"name": "A", "note": {"any": [1, "two", null]}, "children": []})",
        R"({"position": [1, 2, 3], "name": "A", "components": [], "layer": 2})",
        R"({"components": [{"type": "FieldProbe", "value": 3}], "name": "A"})",
        R"({"name": "A", "name": "B"})",
        R"({"children": [{"name": "C"}], "name": "A"})",
        R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}], "scale": [2, 2, 2]})",
        R"({"name": "caf\u00e9"})",
        R"({"name": "A", "layer": 4294967296})",
        R"({"name": "A", "children": [{"name": "B", "components": [{"type": "FieldProbe", "value": "x"}]}]})",
        R"({"name": "A", "components": [{"type": "NoSuchThing"}]})",
        R"({"name": "A", "position": [1, 2]})",
        R"({"name": "A", "position": [1e2, -0.5, 18446744073709551615], "rotation": [ 0 , -90 , 0 ]})",
        R"({"name": "A", "rotation": [0, [1], 0]})",
        R"({"name": "A", "scale": [1, 2, 3, 4]})",
        R"({"name": 7})",
        R"({"name": "A", "active": 1})",
        R"({"name": ""})",
        R"({})",
        R"({"name": "A",})",
        R"({"name": "A"} [])",
    };
    TempContentRoot root;
    for (const char* text : texts) {
        // The same path is rewritten on each pass, so the comparison depends on LoadTemplate
        // reading the file afresh instead of remembering an earlier result.
        root.Write("Prefab/Case.json", text);
        qs::TemplateLoad read = qs::LoadTemplate("Prefab/Case");
        qs::TemplateLoad parsed;
        // Stands for the texts that are not JSON at all, which cannot be handed to ParseTemplate.
        // json::accept tests the syntax without throwing, whereas json::parse would throw on them.
        parsed.status = qs::TemplateStatus::Malformed;
        if (json::accept(text))
            parsed = qs::ParseTemplate(json::parse(text), "Prefab/Case");
        else
            parsed.error = "not JSON";
        // Stops the test on a mismatch, because the next step reads through both values and a
        // malformed result has none.
        ASSERT_EQ(read.status, parsed.status) << text << ": " << read.error;
        // Three outcomes: equal trees, equal error texts, or, for bad syntax, just the words
        // "parse error" in the message. "not JSON" is a marker local to this test, so it is not
        // compared with the loader's text.
        if (read.status == qs::TemplateStatus::Ok)
            EXPECT_TRUE(SameTemplateNode(read.value->root, parsed.value->root)) << text;
        else if (parsed.error != "not JSON")
            EXPECT_EQ(read.error, parsed.error) << text;
        else
            EXPECT_NE(read.error.find("parse error"), std::string::npos) << text << ": " << read.error;
    }
}

TEST_F(ContentTemplate, LoadTemplateReadsContentFilesAndTellsMissingFromMalformed) {
    TempContentRoot root;
    root.Write("Prefab/Crane/Crane_1.json", CRANE);
    root.Write("Prefab/Broken.json", "{\"name\": ");

    qs::TemplateLoad ok = qs::LoadTemplate("Prefab/Crane/Crane_1");
    ASSERT_EQ(ok.status, qs::TemplateStatus::Ok) << ok.error;
    EXPECT_EQ(ok.value->root.name, "Crane");
    // The template keeps the path as it was asked for, without the ".json" that the file on disk
    // has.
    EXPECT_EQ(ok.value->resourcePath, "Prefab/Crane/Crane_1");

    // The folder exists but this file was not written, which has to be told apart from
    // Broken.json, a file that is there but ends in the middle of its object.
    EXPECT_EQ(qs::LoadTemplate("Prefab/Crane/Crane_9").status, qs::TemplateStatus::Missing);
    qs::TemplateLoad broken = qs::LoadTemplate("Prefab/Broken");
    EXPECT_EQ(broken.status, qs::TemplateStatus::Malformed);
    EXPECT_FALSE(broken.error.empty());
}

// The JSON reader reports a number beyond a double as an out-of-range error rather than a parse error;
// it once escaped the loader and ended the program.
TEST_F(ContentTemplate, ANumberBeyondADoubleIsMalformedContent) {
    TempContentRoot root;
    // The largest double is about 1.8e308, so 1e400 does not fit, although its spelling is correct
    // JSON. A check of the syntax alone would therefore let it through to the conversion.
    root.Write("Prefab/Huge.json", R"({"name": "Huge", "position": [1e400, 0, 0]})");
    qs::TemplateLoad huge = qs::LoadTemplate("Prefab/Huge");
    EXPECT_EQ(huge.status, qs::TemplateStatus::Malformed);
    EXPECT_NE(huge.error.find("number overflow"), std::string::npos) << huge.error;
}

TEST_F(ContentTemplate, ResourcePathsMayNotLeaveTheContentFolder) {
    TempContentRoot root;
    // LoadText takes the file name as it stands, while LoadTemplate adds ".json", hence one file
    // without an ending and one with it.
    root.Write("inside/table", "text");
    root.Write("inside/node.json", R"({"name": "Inside"})");
    std::string absolute = (root.Path() / "inside/node").string();
    // Shows that the file can be read by its plain path. Without this, the refusals below could
    // simply mean that the file was not there.
    ASSERT_TRUE(qs::Content::LoadText("inside/table").has_value());

    // Several of these, such as the one that climbs out and comes back in through the folder's own
    // name, would lead the file system to the very same file. They are refused for the way they
    // are written, not for where they end up.
    for (const std::string& bad :
         {std::string("../") + root.Path().filename().string() + "/inside/table",
          std::string("inside/../inside/table"), std::string("./inside/table"), std::string("inside//table"),
          std::string("inside\\table"), (root.Path() / "inside/table").string(), std::string()}) {
        EXPECT_FALSE(qs::Content::LoadText(bad).has_value()) << bad;
    }
    // A refused path is reported as Missing, just like a file that does not exist. The final plain
    // path loads, so it is the form of the first two that fails.
    EXPECT_EQ(qs::LoadTemplate(absolute).status, qs::TemplateStatus::Missing);
    EXPECT_EQ(qs::LoadTemplate("inside/../inside/node").status, qs::TemplateStatus::Missing);
    EXPECT_EQ(qs::LoadTemplate("inside/node").status, qs::TemplateStatus::Ok);
}

TEST_F(ContentTemplate, ASceneFileMakesItsRootsInOrderOrNothingWhenMalformed) {
    TempContentRoot root;
    root.Write("Scene/Port.json",
               R"({"roots": [{"name": "Env"}, {"name": "Camera", "position": [0, 5, 0]}]})");
    root.Write("Scene/Bad.json",
               R"({"roots": [{"name": "Env"}, {"name": "X", "components": [{"type": "Nope"}]}]})");
    root.Write("Scene/NoRoots.json", R"({"objects": []})");
    std::string error;

    // The first root in Bad.json is fine and the second is not, so an empty scene afterwards shows
    // that nothing is made until the whole file has been accepted. The failing loads come before
    // the good one so that this check starts from an empty scene.
    EXPECT_FALSE(qs::LoadSceneFile("Scene/Bad", error));
    EXPECT_EQ(error, "X: unknown component type \"Nope\"");
    EXPECT_TRUE(qs::Scene::Current().Roots().empty());
    EXPECT_FALSE(qs::LoadSceneFile("Scene/NoRoots", error));
    EXPECT_EQ(error, "a scene needs a \"roots\" array");
    EXPECT_FALSE(qs::LoadSceneFile("Scene/Missing", error));
    EXPECT_EQ(error, "no such scene");

    ASSERT_TRUE(qs::LoadSceneFile("Scene/Port", error)) << error;
    const auto& roots = qs::Scene::Current().Roots();
    // Exactly two roots also confirms that none of the three failed loads left an object behind.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "Env");
    EXPECT_EQ(roots[1]->name(), "Camera");
    EXPECT_TRUE(Near(roots[1]->transform().position(), {0, 5, 0}));
}

// Shapes read their fields straight from the text where they are sure of them, and leave the rest
// to their JSON; either way the shape (or the error) is the one the JSON gives, and every copy has
// the same values.
TEST_F(ContentTemplate, ShapesReadFromTheTextAsFromTheirJson) {
    qs::RegisterVisualComponents();
    struct Case {
        const char* entry;
        bool fromText; // read straight from the text, not from its JSON
    };
    // A false flag says only that the entry's text is not kept; whether the entry is accepted is
    // decided by ParseTemplate in the loop below. A true flag also claims that it loads.
    // Neighbouring values mark the limits: 3 segments are read from the text, while 2 and 65 are
    // not.
    const Case cases[] = {
        {R"({"type": "Shape", "shape": "box", "size": [2, 0.25, 1e1], "color": "#8D8F94"})", true},
        {R"({"type": "Shape"})", true},
        {R"({"type": "Shape", "castShadow": false, "smooth": true, "shape": "cylinder", "segments": 24})", true},
        {R"({"type": "Shape", "color": "#10203040", "alpha": 0.5})", true},
        {R"({"type": "Shape", "alpha": 0.5, "color": "#10203040"})", true},
        {R"({"type": "Shape", "alpha": 0.25, "color": "#102030"})", true},
        {R"({"type": "Shape", "color": "#10203080"})", true},
        {R"({"type": "Shape", "alpha": 1, "offset": [-1, 0.1000000000000000055511151231257827, 3]})", true},
        {R"({"type": "Shape", "shape": "hull", "profile": [[0, 0], [1, 0], [0.5, 2]], "size": [3, 1, 8]})", true},
        {R"({"type": "Shape", "profile": []})", true},
        {R"( { "type" : "Shape" , "shape" : "sphere" , "size" : [ 1 , 2 , 3 ] } )", true},
        {R"({"type": "Shape", "segments": 3, "size": [0, -0.0, 0]})", true},
        {R"({"type": "Shape", "segments": 64, "shape": "we\u0064ge"})", false},
        {R"({"type": "Shape", "shape": "hull", "profile": [[0, 0], [1, 0]]})", false},
        {R"({"type": "Shape", "shape": "hull"})", false},
        {R"({"type": "Shape", "size": [1, -1, 1]})", false},
        {R"({"type": "Shape", "size": [1, 1]})", false},
        {R"({"type": "Shape", "size": [1, "1", 1]})", false},
        {R"({"type": "Shape", "segments": 2})", false},
        {R"({"type": "Shape", "segments": 65})", false},
        {R"({"type": "Shape", "segments": 16.0})", false},
        {R"({"type": "Shape", "alpha": 1.5})", false},
        {R"({"type": "Shape", "alpha": "1"})", false},
        {R"({"type": "Shape", "color": "red"})", false},
        {R"({"type": "Shape", "shape": "pyramid"})", false},
        {R"({"type": "Shape", "smooth": 1})", false},
        {R"({"type": "Shape", "colour": "#FFFFFF"})", false},
        {R"({"type": "Shape", "enabled": false})", false},
        {R"({"type": "Shape", "size": [1, 1, 1], "size": [2, 2, 2]})", false},
        {R"({"type": "Shape", "type": "Shape"})", false},
        {R"({"shape": "cone", "type": "Shape"})", false},
        {R"({"type": "Shape", "profile": [[0, 0], [1]]})", false},
        {R"({"type": "Shape", "profile": {"x": 1}})", false},
    };
    TempContentRoot root;
    for (const Case& c : cases) {
        // Puts the entry two levels down and a FieldProbe right after it, so the reader has to
        // stop exactly at the entry's closing brace and carry on with the next component.
        const std::string text = std::string(R"({"name": "A", "children": [{"name": "B", "components": [)") +
                                 c.entry + R"(, {"type": "FieldProbe", "value": 1}]}]})";
        root.Write("Prefab/Case.json", text);
        qs::TemplateLoad read = qs::LoadTemplate("Prefab/Case");
        qs::TemplateLoad parsed = qs::ParseTemplate(json::parse(text), "Prefab/Case");
        ASSERT_EQ(read.status, parsed.status) << c.entry << ": " << read.error;
        EXPECT_EQ(read.error, parsed.error) << c.entry;
        // Equal errors were checked just above, so a rejected entry needs only its flag checked:
        // one marked as read from the text must not end up here.
        if (read.status != qs::TemplateStatus::Ok) {
            EXPECT_FALSE(c.fromText) << c.entry << ": " << read.error;
            continue;
        }
        // The first component of node B is the entry under test. Its description holds the source
        // text when the shape was read directly and an empty text when it went through JSON.
        const qs::ComponentDesc& shape = read.value->root.children[0].components[0];
        EXPECT_EQ(!shape.text.empty(), c.fromText) << c.entry;
        EXPECT_TRUE(SameTemplateNode(read.value->root, parsed.value->root)) << c.entry;

        // The first copy takes the shape the template was read with; of one read from the text, the
        // second copy reads the text again and the third copies what the second read.
        std::vector<GameObject*> copies;
        std::vector<const qs::Shape*> shapes;
        for (int i = 0; i < 3; ++i) {
            copies.push_back(qs::Instantiate(read.value, nullptr));
            shapes.push_back(copies.back()->transform().Find("B")->gameObject().GetComponent<qs::Shape>());
            ASSERT_NE(shapes.back(), nullptr) << c.entry;
        }
        // The third copy may take its values from the second, but it must be a component of its
        // own.
        EXPECT_NE(shapes[1], shapes[2]);
        EXPECT_TRUE(SameLoadedShape(shapes[0], shapes[1])) << c.entry;
        EXPECT_TRUE(SameLoadedShape(shapes[0], shapes[2])) << c.entry;
        // Destroyed only after the comparisons, because the shapes list holds plain pointers into
        // these copies.
        for (GameObject* copy : copies) GameObject::Destroy(copy);
    }
}

namespace {

// Counts its makings and endings: a template's reading must make one per entry and end none, since
// some components reach the game's systems when they go.
class CountedProbe : public qs::Component {
    QS_COMPONENT(CountedProbe)

public:
    CountedProbe() { ++made; }
    ~CountedProbe() override { ++ended; }
    // Both counters are shared by all instances and last as long as the program, so a test has to
    // reset them before it measures.
    static inline int made = 0;
    static inline int ended = 0;
};

} // namespace

TEST_F(ContentTemplate, ReadingATemplateMakesOneComponentPerEntryBesideShapes) {
    qs::RegisterVisualComponents();
    qs::ComponentRegistry::Register<CountedProbe>();
    TempContentRoot root;
    root.Write("Prefab/Case.json", R"({"name": "A", "components": [{"type": "CountedProbe"},
        {"type": "Shape", "size": [1, 2, 3]}], "children": [{"name": "B", "components": [
        {"type": "Shape", "color": "#FFFFFF"}, {"type": "CountedProbe"}]}]})");
    // Reset after the registration and right before the load, so that the numbers cover the
    // reading alone.
    CountedProbe::made = CountedProbe::ended = 0;
    qs::TemplateLoad read = qs::LoadTemplate("Prefab/Case");
    ASSERT_EQ(read.status, qs::TemplateStatus::Ok) << read.error;
    // One entry on A and one on B give 2. Reading the file twice, say once from the text and again
    // from its JSON, would make 4.
    EXPECT_EQ(CountedProbe::made, 2);
    // Checked while the template is still held by read: the components made during reading stay
    // alive in it for the first copy to take.
    EXPECT_EQ(CountedProbe::ended, 0);
    // Entry 1 on A is the shape, after the probe at 0. Its kept text proves that the direct
    // reading was the one measured; had the file gone through JSON, the counts would say nothing
    // about it.
    EXPECT_FALSE(read.value->root.components[1].text.empty()) << "the shape was read from the text";
}
