/*
 * Runs button, toggle, image, atlas and flip animation widgets from Lua scripts, so a failure can
 * lie in a binding or in the widget behind it. The fixture leaves the globals UI, canvas, press
 * and widget in the Lua state. The tests build their widgets from these, call pointer methods or
 * set properties directly, and compare the outcome in the same script.
 */
#include "support/LuaTest.h"

namespace {

class LuaControls : public Testing::LuaTest {
protected:
    LuaControls() {
        // These names are global because a Lua local would not outlive this chunk, and the tests
        // run theirs later. widget sets the parent before it adds the component, so the canvas is
        // already above the component when it is added.
        Run(R"(
            UI = XFramework.UI
            canvas = Engine.SceneObject("Canvas")
            canvas:AddComponent(Engine.Canvas)
            function widget(name, T)
                local object = Engine.SceneObject(name)
                object.transform.parent = canvas.transform
                return object:AddComponent(T)
            end
            press = Engine.PointerEvent()
        )");
    }
};

// onPressed fires on both press and release, and isPressed has already changed when the listener
// reads it; on a press it comes before onDown. grayMaterial belongs to the class rather than to
// one button, so the script sets it back to nil at the end.
TEST_F(LuaControls, AButtonHandsItselfToLuaAndTellsPressFromReleaseByIsPressed) {
    Run(R"(
        local b = widget("button", UI.NButton)
        b.data = {id = 7}
        local heard = {}
        b.onPressed:AddListener(function(button) heard[#heard + 1] = button.isPressed and "pressed" or "released" end)
        b.onDown:AddListener(function() heard[#heard + 1] = "down" end)
        b.onClickn:AddListener(function(button) heard[#heard + 1] = button.data.id end)
        b:OnPointerDown(press)
        b:OnPointerUp(press)
        b:OnPointerClick(press)
        same(heard, {"pressed", "down", "released", 7})

        b:SetBreakClick(function(button) heard[#heard + 1] = "instead" end)
        b:OnPointerClick(press)
        same(heard[#heard], "instead")
        same(b:SetActive(), b)
        fails("isPressed", function() b.isPressed = true end)

        UI.NButton.grayMaterial = Engine.Material()
        b:SetDisableState(true)
        same({b.isPressed, b.disableState}, {false, true})
        UI.NButton.grayMaterial = nil
    )");
}

// The listener reads isOn from the toggle it is handed, so the new value must be stored before the
// event fires.
TEST_F(LuaControls, AToggleSwapsItsObjectsAndPassesItselfOn) {
    Run(R"(
        local t = widget("toggle", UI.NToggle)
        local base, checked = Engine.SceneObject("base"), Engine.SceneObject("checked")
        t.transitionType = UI.NToggle.TransitionType.Swap
        t.baseGameObject, t.checkedGameObject = base, checked
        local heard
        t.onValueChangedn:AddListener(function(toggle) heard = toggle.isOn end)
        t.isOn = true
        same({heard, base.activeSelf, checked.activeSelf}, {true, false, true})
    )");
}

// Adding the same sprite again, this time inside a table, leaves count at 1. Positions start at 0,
// get ignores spaces around a name, and an unknown position gives nil. The refCount of 2 stands
// for the two users of the atlas, image and flip. Reset leaves flip disabled even with playOnAwake
// set; Play enables it.
TEST_F(LuaControls, ImagesTakeSpritesFromAnAtlasByNameOrPosition) {
    Run(R"(
        local atlas = UI.SpriteAtlas()
        local sprite = Engine.Sprite(Engine.Texture(2, 2))
        sprite.name = "star"
        atlas:add(sprite)
        atlas:add({sprite})
        same({atlas.count, atlas[0] == sprite, atlas["star"] == sprite, atlas:get(" star ") == sprite}, {1, true, true, true})
        same(atlas[5], nil)
        same(#atlas:getList(), 1)

        local image = widget("image", UI.NImage)
        image.atlas = atlas
        image:SetSprite("star")
        same(image.overrideSprite == sprite, true)

        local flip = widget("flip", UI.NImageAnimation)
        flip.atlas, flip.speed, flip.playOnAwake = atlas, 0.5, true
        flip:Reset()
        same(flip.enabled, false)
        flip:Play()
        same(flip.enabled, true)
        same(atlas.refCount, 2)

        atlas:delete("star")
        same(atlas.count, 0)
        same(Engine.FillImage ~= nil, true)
    )");
}

}  // namespace
