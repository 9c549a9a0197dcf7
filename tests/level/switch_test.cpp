/*
 * Tests levers, by calling their contact handlers by hand, and the swapping of materials. The
 * lever scene places the walkers far above the levers, so a test itself decides which collider
 * enters, stays or leaves. The SwitchTest constructor starts the scene and then hands levers their
 * walkers' boxes, which puts on them the controllers that Box returns. Results are read from IsOn,
 * the handle's angle, the flag and the marks that levers switch on. SwitchMaterialTest writes its
 * own pictures and materials before it starts and compares what the renderer shows.
 */
#include "level/switch.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "level/switch_material.h"
#include "platform/physics/box_collider.h"
#include "platform/render/image.h"
#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Each lever carries its walkers' boxes as children, as a projection object would make them.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "position": [0, 50, 0], "components": [{"type": "BoxCollider"},
     {"type": "QuilloController", "enabled": false}],
   "children": [{"name": "Proxy", "layer": "ChrProxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Crate", "position": [0, 60, 0], "children": [
     {"name": "Proxy", "layer": "ChrProxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Ball", "position": [0, 70, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Marks", "children": [{"name": "On", "active": false}, {"name": "Off", "active": false},
     {"name": "Enter", "active": false}]},
  {"name": "Hold", "position": [10, 0, 0], "components": [{"type": "Switch",
     "triggersWhenSwitchOn": ["Marks/On"], "triggersWhenSwitchOff": ["Marks/Off"]}],
   "children": [{"name": "Handle"}, {"name": "Flag"}, {"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Toggle", "position": [20, 0, 0], "components": [{"type": "Switch", "LeaveRestore": false,
     "triggersWhenSwitchOn": ["Marks/On"], "triggersWhenSwitchOff": ["Marks/Off"]}],
   "children": [{"name": "Handle"}, {"name": "Flag"},
     {"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]},
     {"name": "Crate", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Spring", "position": [30, 0, 0], "components": [{"type": "Switch", "AutoRestore": true,
     "AutoRestoreDelay": 0.5, "triggersWhenSwitchOff": ["Marks/Off"], "triggersWhenPlayerEnter": ["Marks/Enter"]}],
   "children": [{"name": "Handle"}, {"name": "Flag"}, {"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Lit", "position": [40, 0, 0], "components": [{"type": "Switch", "OnInitial": true, "LeaveRestore": false}],
   "children": [{"name": "Handle"}, {"name": "Flag"}, {"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Lamp"},
  {"name": "Beacon", "position": [70, 0, 0], "components": [{"type": "Switch", "OnInitial": true,
     "LeaveRestore": false, "OpenFlag": "Lamp"}], "children": [{"name": "Handle"}]},
  {"name": "Picky", "position": [60, 0, 0], "components": [{"type": "Switch", "OnlyPlayer": true}],
   "children": [{"name": "Handle"}, {"name": "Flag"},
     {"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]},
     {"name": "Crate", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Remote", "position": [50, 0, 0], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2]},
     {"type": "Switch", "LeaveRestore": false, "TriggerTargetObject": "Ball", "triggersWhenSwitchOn": ["Marks/On"]}],
   "children": [{"name": "Handle"}]}]})";

/// The start-up files the game manager reads as it wakes.
constexpr const char* kStartUpFiles[] = {"GameSettings.txt", "Localization.txt",     "PauseTimes.txt",
                                         "QuitTimes.txt",    "ChapterSelection.txt", "Data"};

class SwitchTest : public test::GameFixture {
protected:
    SwitchTest() {
        for (const char* file : kStartUpFiles) UseShipped(file);
        WriteScene("Level_1", kScene);
        Start("Level_1");
        // Remote and Beacon are left out: Remote builds its own box from TriggerTargetObject, and
        // Beacon has no walkers and is only switched off and on.
        for (const char* lever : {"Hold", "Toggle", "Spring", "Lit", "Picky"}) {
            SceneObject& switchObject = Object(lever);
            for (const char* walker : {"Player", "Crate"}) {
                std::string path = std::string(lever) + "/" + walker;
                // Hold, Spring and Lit have no Crate box; Find gives null for those paths and they
                // are passed over.
                if (SceneObject* box = GetEngine().Find(path)) switchObject.SendMessage("AddProxy", box);
            }
        }
    }
    /// The player's object takes a number when its controller wakes, so it is found by its tag.
    Collider& ColliderOf(std::string_view path) {
        SceneObject* player = GetEngine().FindWithTag("Player");
        if (path == "Player") return *player->GetComponent<Collider>();
        if (path == "Player/Proxy") return *player->FindChild("Proxy")->GetComponent<Collider>();
        return *Object(path).GetComponent<Collider>();
    }
    Switch& SwitchOf(std::string_view lever) { return *Object(lever).GetComponent<Switch>(); }
    /// The controller on a box, through the base so the contact handlers can be called.
    Component& Box(std::string_view path) {
        auto* controller = Object(path).GetComponent<SwitchController>();
        // The function returns a reference, so it cannot use ASSERT_TRUE, which needs a void
        // function; it records the failure with the path and then throws, which ends the test.
        EXPECT_TRUE(controller) << path;
        if (!controller) throw std::runtime_error("no controller");
        return *controller;
    }
    bool Marked(std::string_view mark) {
        // Find sees active objects only, and levers report by activating a mark. Switching the
        // mark off after reading it means that each call tells of a trigger since the last call,
        // so asking twice in a row gives true and then false.
        SceneObject* object = GetEngine().Find(std::string("Marks/") + std::string(mark));
        if (object) object->SetActive(false);
        return object != nullptr;
    }
    float HandleAngle(std::string_view lever) {
        return Object(std::string(lever) + "/Handle").GetTransform().LocalEulerAngles().x;
    }
    bool FlagShown(std::string_view lever) {
        return GetEngine().Find(std::string(lever) + "/Flag") != nullptr;
    }
};

constexpr float kOnAngle = 45.0f;
// The off angle is -45 degrees as LocalEulerAngles reports it: 360 - 45 = 315, so the handle
// swings 90 degrees between its two positions.
constexpr float kOffAngle = 315.0f;
constexpr float kAngleTolerance = 1e-3f;

TEST_F(SwitchTest, AHeldLeverIsOnWhileThePlayerStaysAndAPauseDoesNotLetGo) {
    Component& box = Box("Hold/Player");
    Collider& proxy = ColliderOf("Player/Proxy");
    EXPECT_FALSE(SwitchOf("Hold").IsOn());
    EXPECT_NEAR(HandleAngle("Hold"), kOffAngle, kAngleTolerance);
    EXPECT_FALSE(FlagShown("Hold"));

    box.OnTriggerEnter(proxy);
    EXPECT_FALSE(SwitchOf("Hold").IsOn()) << "a held lever answers to staying, not to entering";
    box.OnTriggerStay(proxy);
    EXPECT_TRUE(SwitchOf("Hold").IsOn());
    EXPECT_NEAR(HandleAngle("Hold"), kOnAngle, kAngleTolerance);
    EXPECT_TRUE(FlagShown("Hold"));
    EXPECT_TRUE(Marked("On"));
    for (int frame = 0; frame < 5; ++frame) {
        box.OnTriggerStay(proxy);
        Frames(1);
    }
    EXPECT_TRUE(SwitchOf("Hold").IsOn());

    // No physics runs while paused, so the missing stay contacts say nothing.
    Time::SetTimeScale(0.0f);
    // Ten frames without a contact are more than the four that release the lever below, so only
    // the zero time scale can be keeping it on.
    Frames(10);
    EXPECT_TRUE(SwitchOf("Hold").IsOn()) << "a pause let go of the lever";
    EXPECT_FALSE(Marked("Off"));

    Time::SetTimeScale(1.0f);
    Frames(4);
    EXPECT_FALSE(SwitchOf("Hold").IsOn());
    EXPECT_TRUE(Marked("Off"));
    EXPECT_NEAR(HandleAngle("Hold"), kOffAngle, kAngleTolerance);
    EXPECT_FALSE(FlagShown("Hold"));
}

TEST_F(SwitchTest, EachBoxAnswersOnlyToItsOwnWalker) {
    struct Case {
        const char* box;
        const char* collider;
        bool works;
    };
    // The lever keeps its state from case to case, so the order matters: three refused touches
    // leave it off, the crate turns it on and the player turns it off. The second case uses the
    // player's body collider, which is refused; the walker counts through its Proxy child.
    for (const Case& c :
         {Case{"Toggle/Player", "Crate/Proxy", false}, Case{"Toggle/Player", "Player", false},
          Case{"Toggle/Crate", "Player/Proxy", false}, Case{"Toggle/Crate", "Crate/Proxy", true},
          Case{"Toggle/Player", "Player/Proxy", true}}) {
        const bool before = SwitchOf("Toggle").IsOn();
        // In the last case the crate has not left when the player enters, and the player's touch
        // still works, so waiting for a leave is kept per box and not per lever.
        Box(c.box).OnTriggerEnter(ColliderOf(c.collider));
        const bool on = SwitchOf("Toggle").IsOn();
        EXPECT_EQ(on != before, c.works) << c.box << " touched by " << c.collider;
        // Two walkers take turns: the handle and the flag still show the lever's state.
        EXPECT_NEAR(HandleAngle("Toggle"), on ? kOnAngle : kOffAngle, kAngleTolerance) << c.box;
        EXPECT_EQ(FlagShown("Toggle"), on) << c.box;
    }
}

TEST_F(SwitchTest, APlayersOnlyLeverGivesOtherWalkersNoController) {
    EXPECT_TRUE(Object("Picky/Player").GetComponent<SwitchController>());
    // The constructor offered both boxes to the lever, so the missing controller is the lever's
    // own choice under OnlyPlayer.
    EXPECT_FALSE(Object("Picky/Crate").GetComponent<SwitchController>());
}

TEST_F(SwitchTest, AToggleNeedsALeaveBetweenEntries) {
    Component& box = Box("Toggle/Player");
    Collider& proxy = ColliderOf("Player/Proxy");
    box.OnTriggerEnter(proxy);
    EXPECT_TRUE(SwitchOf("Toggle").IsOn());
    EXPECT_TRUE(Marked("On"));
    // One visit counts once: neither staying nor a repeated enter flips the lever back. The exit
    // below arms the box for the next entry.
    box.OnTriggerStay(proxy);
    box.OnTriggerEnter(proxy);
    Frames(3);
    EXPECT_TRUE(SwitchOf("Toggle").IsOn()) << "standing or entering again without leaving";
    box.OnTriggerExit(proxy);
    EXPECT_TRUE(SwitchOf("Toggle").IsOn()) << "leaving a toggle changes nothing";
    box.OnTriggerEnter(proxy);
    EXPECT_FALSE(SwitchOf("Toggle").IsOn());
    EXPECT_TRUE(Marked("Off"));
}

TEST_F(SwitchTest, ASpringLeverComesBackByItselfAndEveryPlayerEntryIsReported) {
    Component& box = Box("Spring/Player");
    Collider& proxy = ColliderOf("Player/Proxy");
    // Spring's settings leave LeaveRestore out and Hold shows that levers hold by default, so the
    // lever itself has cleared it because of AutoRestore.
    EXPECT_FALSE(SwitchOf("Spring").LeaveRestore) << "springing back wins over holding";
    box.OnTriggerEnter(proxy);
    EXPECT_TRUE(SwitchOf("Spring").IsOn());
    EXPECT_TRUE(Marked("Enter"));
    // Leaving first makes the next contact a fresh entry, so what is ignored is an entry while the
    // lever is on, not a repeated contact. Marked has cleared "Enter" above, so seeing it again
    // proves a second report.
    box.OnTriggerExit(proxy);
    box.OnTriggerEnter(proxy);
    EXPECT_TRUE(SwitchOf("Spring").IsOn()) << "entries while on are ignored";
    EXPECT_TRUE(Marked("Enter")) << "but still reported";
    // Checks after 10 and 18 frames bracket the restore delay of 0.5 seconds, so these counts
    // depend on the fixture's frame length.
    Frames(10);
    EXPECT_TRUE(SwitchOf("Spring").IsOn());
    Frames(8);
    EXPECT_FALSE(SwitchOf("Spring").IsOn());
    EXPECT_TRUE(Marked("Off"));
}

TEST_F(SwitchTest, HandleAndFlagFollowTheStateFromAnOnStartAndThroughADisable) {
    Switch& lit = SwitchOf("Lit");
    EXPECT_TRUE(lit.IsOn());
    EXPECT_NEAR(HandleAngle("Lit"), kOnAngle, kAngleTolerance);
    EXPECT_TRUE(FlagShown("Lit")) << "a lever that starts on shows its flag";

    // Lit starts on with LeaveRestore off, so its first entry turns it off. That sets up the check
    // below: enabling it again must keep the off state and not go back to OnInitial.
    Box("Lit/Player").OnTriggerEnter(ColliderOf("Player/Proxy"));
    EXPECT_FALSE(lit.IsOn());
    EXPECT_NEAR(HandleAngle("Lit"), kOffAngle, kAngleTolerance);
    EXPECT_FALSE(FlagShown("Lit"));

    lit.SetEnabled(false);
    EXPECT_FALSE(GetEngine().Find("Lit/Player")) << "a disabled lever cannot be worked";
    lit.SetEnabled(true);
    EXPECT_TRUE(GetEngine().Find("Lit/Player"));
    EXPECT_NEAR(HandleAngle("Lit"), kOffAngle, kAngleTolerance);
    EXPECT_FALSE(FlagShown("Lit"));

    // A flag outside the lever goes with the lever's disable too, and comes back on with it.
    ASSERT_TRUE(SwitchOf("Beacon").IsOn());
    EXPECT_TRUE(GetEngine().Find("Lamp"));
    // Lamp is a root object named by OpenFlag and not a child, so hiding the lever's children
    // would not reach it.
    SwitchOf("Beacon").SetEnabled(false);
    EXPECT_FALSE(GetEngine().Find("Lamp"));
    SwitchOf("Beacon").SetEnabled(true);
    EXPECT_TRUE(GetEngine().Find("Lamp"));
}

TEST_F(SwitchTest, ANamedObjectWorksTheLeverThroughACopyOfItsBox) {
    // Remote was not given boxes by the constructor; it made this child itself, naming it after
    // the target and copying the size and centre of its own collider. That collider is solid,
    // while the copy has to be a trigger to receive trigger contacts.
    SceneObject& copy = Object("Remote/Ball");
    auto* box = copy.GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Size(), Vec3(2, 2, 2));
    EXPECT_EQ(box->Center(), Vec3(0, 1, 0));
    Component& controller = Box("Remote/Ball");
    controller.OnTriggerEnter(ColliderOf("Player/Proxy"));
    EXPECT_FALSE(SwitchOf("Remote").IsOn()) << "only the named object works it";
    controller.OnTriggerEnter(ColliderOf("Ball"));
    EXPECT_TRUE(SwitchOf("Remote").IsOn());
    EXPECT_TRUE(Marked("On"));
}

// Material swap

std::string SolidPng(const Color& color) {
    // Real PNG bytes take the normal decoding path, and one colour throughout lets a single pixel
    // tell which file was loaded.
    Image image(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) image.SetPixel(x, y, color);
    return image.EncodePng();
}

// ByLanguage starts inactive so that its swap does not wake before a test has chosen the language;
// the test copies it for each case.
constexpr std::string_view kMaterialScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "ByLanguage", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Cube"},
     {"type": "MeshMaterials", "materials": ["Plain"]},
     {"type": "SwitchMaterial", "MaterialToSwitch": "Sign", "texChinese": "Zh", "texEnglish": "En",
      "texChineseTraditional": "Tw"}]},
  {"name": "ByFile", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
     {"type": "MeshMaterials", "materials": ["Plain"]},
     {"type": "SwitchMaterial", "MaterialToSwitch": "Notice", "texName": "Notice"}]},
  {"name": "Broken", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
     {"type": "MeshMaterials", "materials": ["Plain"]},
     {"type": "SwitchMaterial", "MaterialToSwitch": "Sign", "texName": "Damaged"}]}]})";

class SwitchMaterialTest : public test::GameFixture {
protected:
    SwitchMaterialTest() {
        for (const char* file : kStartUpFiles) UseShipped(file);
        // Materials and pictures have to be written before Start, which wakes the components that
        // look them up.
        for (const char* name : {"Plain", "Sign", "Notice"})
            WriteContent(std::string("Materials/") + name + ".json", R"({"shader": "Sightline/Lit"})");
        WriteContent("Textures/Zh.png", SolidPng(Color(1, 0, 0, 1)));
        WriteContent("Textures/En.png", SolidPng(Color(0, 1, 0, 1)));
        WriteContent("Textures/Tw.png", SolidPng(Color(0, 0, 1, 1)));
        // The writable folder's picture hides the shipped one.
        WriteContent("Data/English/Objects/Notice.png", SolidPng(Color(1, 0, 0, 1)));
        WriteUser("Data/English/Objects/Notice.png", SolidPng(Color(0, 0, 1, 1)));
        WriteContent("Data/English/Objects/Damaged.png", "not a picture");
        WriteScene("Level_1", kMaterialScene);
        Start("Level_1");
    }
    void WriteUser(const std::string& relative, std::string_view bytes) {
        const std::filesystem::path path = user.Path() / relative;
        ASSERT_TRUE(CreateFolders(path.parent_path()));
        ASSERT_TRUE(WriteFileAtomic(path, std::string(bytes)));
    }
    SceneObject& Inactive(std::string_view name) {
        for (SceneObject* object : GetEngine().AllObjects(true))
            if (object->Name() == name) return *object;
        throw std::runtime_error("no such object");
    }
    SwitchMaterial& Swap(std::string_view path) { return *Object(path).GetComponent<SwitchMaterial>(); }
    MaterialRef Shown(std::string_view path) {
        return MaterialsOf(*Object(path).GetComponent<Renderer>())->SharedMaterial();
    }
};

TEST_F(SwitchMaterialTest, TheLanguagePicksTheTextureOfThreeAndTheSwapStartsOff) {
    struct Case {
        const char* language;
        const char* texture;
    };
    for (const Case& c : {Case{"ChineseTraditional", "Tw"}, Case{"English", "En"}, Case{"Korean", "En"},
                          Case{"ChineseSimplified", "Zh"}}) {
        // The language must be set before SetActive, since the copy is inactive like its original
        // and picks its texture as it wakes. Korean has no texture of its own and falls back to
        // the English one.
        GameManager::Instance()->Language = c.language;
        SceneObject& copy = GetEngine().Instantiate(Inactive("ByLanguage"));
        copy.SetActive(true);
        SwitchMaterial& swap = *copy.GetComponent<SwitchMaterial>();
        // Nothing in the scene disables the component, so it has switched itself off, with the
        // texture already chosen.
        EXPECT_FALSE(swap.Enabled());
        ASSERT_TRUE(swap.MaterialToSwitch);
        EXPECT_EQ(swap.MaterialToSwitch->GetMainTexture()->name, c.texture) << c.language;
    }
}

TEST_F(SwitchMaterialTest, ShowingTwiceRemembersTheFirstMaterialAndDisablingPutsItBack) {
    SwitchMaterial& swap = Swap("ByFile");
    const MaterialRef plain = Shown("ByFile");
    swap.SetEnabled(true);
    EXPECT_EQ(Shown("ByFile"), swap.MaterialToSwitch);
    // Enabling has already shown the swap. If this second call remembered the current material
    // again, it would remember the swapped one, and disabling would put back that instead of the
    // plain one.
    swap.Show();
    swap.SetEnabled(false);
    EXPECT_EQ(Shown("ByFile"), plain);
}

TEST_F(SwitchMaterialTest, APictureFileIsReadFromTheWritableFolderFirstAndABrokenOneIsNoPicture) {
    SwitchMaterial& file = Swap("ByFile");
    ASSERT_TRUE(file.LoadedTexture());
    // Blue is the writable folder's copy; red would mean that the shipped file had been read.
    EXPECT_EQ(file.LoadedTexture()->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(file.LoadedTexture()->Wrap(), TextureWrap::Clamp);
    EXPECT_EQ(file.MaterialToSwitch->GetMainTexture(), file.LoadedTexture());

    SwitchMaterial& broken = Swap("Broken");
    const MaterialRef plain = Shown("Broken");
    // Enabling is the step that swaps, so the texture and the shown material are noted before it;
    // without a loaded picture it must change neither.
    const TextureRef before = broken.MaterialToSwitch->GetMainTexture();
    broken.SetEnabled(true);
    EXPECT_FALSE(broken.LoadedTexture());
    EXPECT_EQ(broken.MaterialToSwitch->GetMainTexture(), before) << "the material keeps its texture";
    EXPECT_EQ(Shown("Broken"), plain) << "nothing is swapped without a picture";
}

}  // namespace
}  // namespace sl
