/*
 * One constant table drives both halves of this code: it tells the scripting side which fields the
 * page settings have, and it turns a filled record into calls on the SDK's Java page builder. Each
 * row ties a field's name to a typed pointer to that member, a builder method and a rule for when
 * to call it. `ApplyTo` walks the rows in order; rows with one field of their own go through the
 * `Argument` overload for the field's type, which yields a value or nothing, while grouped rows
 * run a function that reads several fields at once. The table is only read, so nothing is kept
 * between runs.
 */
#include "sdk/QuickpassUiConfig.h"

#include <array>
#include <string_view>
#include <variant>

#include "engine/meta/TypeBuilder.h"
#include "sdk/QuickpassHandler.h"

namespace SDKS {

namespace {

using Config = QuickpassUiConfig;
using Member = std::variant<std::optional<std::string> Config::*, int32_t Config::*, bool Config::*, float Config::*,
                            std::vector<Widget> Config::*>;

/// When a setting reaches the page builder, and as what.
enum class Send {
    /// A text that is not null, a number that is not 0; a flag that is true, as true.
    WhenSet,
    /// A colour text that is not null, as the colour parser's int.
    Colour,
    /// The value as it is, every time.
    Always,
    /// A flag only when it is false, as false.
    WhenFalse,
    /// Several settings in one call, made by the row's own function.
    Together,
    /// Read by another row, or by a step of its own.
    Elsewhere,
};

// The four group functions are declared ahead of the table because its rows take their addresses;
// the bodies follow `CallWith`, which they use. Their signatures must stay equal to the type of
// `Setting::together`.
void ProtocolPageTitle(const Engine::JavaObject& builder, std::string_view call, const Config& config);
void BackgroundVideo(const Engine::JavaObject& builder, std::string_view call, const Config& config);
void TranslateAnimation(const Engine::JavaObject& builder, std::string_view call, const Config& config);
void DialogMode(const Engine::JavaObject& builder, std::string_view call, const Config& config);

// One row of the table. The table's length is fixed, so adding a field means adding its row and
// raising the array size: a row too many does not compile, but a size too large leaves blank rows
// whose member pointer is null, and reading a record through that is undefined.
struct Setting {
    std::string_view field;
    // A pointer to the member, not a value, so that one table serves every record. The alternative
    // the variant holds also carries the field's type, which later selects the matching `Argument`
    // overload.
    Member member;
    std::string_view call;
    // The rule is read together with the field's type: `WhenSet` tests a text for null, a number
    // for 0 and a flag for true. `Colour` has a meaning for texts only, and `WhenFalse` for flags
    // only.
    Send send;
    // Required on a `Together` row, since `ApplyTo` calls it without a null check. The default
    // lets the other rows leave it out.
    void (*together)(const Engine::JavaObject& builder, std::string_view call, const Config& config) = nullptr;
};

// Every field of the record, in its order: the record is described from this table too.
const std::array<Setting, 100> Settings{{
    {"statusBarColor", &Config::statusBarColor, "setStatusBarColor", Send::Colour},
    {"isStatusBarDarkColor", &Config::isStatusBarDarkColor, "setStatusBarDarkColor", Send::WhenSet},
    {"navBackIcon", &Config::navBackIcon, "setNavigationIcon", Send::WhenSet},
    {"navBackIconWidth", &Config::navBackIconWidth, "setNavigationBackIconWidth", Send::WhenSet},
    {"navBackIconHeight", &Config::navBackIconHeight, "setNavigationBackIconHeight", Send::WhenSet},
    {"navBackIconGravity", &Config::navBackIconGravity, "setNavigationIconGravity", Send::WhenSet},
    {"isHideBackIcon", &Config::isHideBackIcon, "setHideNavigationBackIcon", Send::WhenSet},
    {"navHeight", &Config::navHeight, "setNavigationHeight", Send::WhenSet},
    {"navBackgroundColor", &Config::navBackgroundColor, "setNavigationBackgroundColor", Send::Colour},
    {"navTitle", &Config::navTitle, "setNavigationTitle", Send::WhenSet},
    {"navTitleSize", &Config::navTitleSize, "setNavTitleSize", Send::WhenSet},
    {"isNavTitleBold", &Config::isNavTitleBold, "setNavTitleBold", Send::WhenSet},
    {"navTitleColor", &Config::navTitleColor, "setNavigationTitleColor", Send::Colour},
    {"isHideNav", &Config::isHideNav, "setHideNavigation", Send::WhenSet},
    {"logoIconName", &Config::logoIconName, "setLogoIconName", Send::WhenSet},
    {"logoWidth", &Config::logoWidth, "setLogoWidth", Send::WhenSet},
    {"logoHeight", &Config::logoHeight, "setLogoHeight", Send::WhenSet},
    {"logoTopYOffset", &Config::logoTopYOffset, "setLogoTopYOffset", Send::WhenSet},
    {"logoBottomYOffset", &Config::logoBottomYOffset, "setLogoBottomYOffset", Send::WhenSet},
    {"logoXOffset", &Config::logoXOffset, "setLogoXOffset", Send::WhenSet},
    {"isHideLogo", &Config::isHideLogo, "setHideLogo", Send::WhenSet},
    {"maskNumberColor", &Config::maskNumberColor, "setMaskNumberColor", Send::Colour},
    {"maskNumberSize", &Config::maskNumberSize, "setMaskNumberSize", Send::WhenSet},
    {"maskNumberDpSize", &Config::maskNumberDpSize, "setMaskNumberDpSize", Send::WhenSet},
    {"maskNumberTopYOffset", &Config::maskNumberTopYOffset, "setMaskNumberTopYOffset", Send::WhenSet},
    {"maskNumberBottomYOffset", &Config::maskNumberBottomYOffset, "setMaskNumberBottomYOffset", Send::WhenSet},
    {"maskNumberXOffset", &Config::maskNumberXOffset, "setMaskNumberXOffset", Send::WhenSet},
    {"sloganSize", &Config::sloganSize, "setSloganSize", Send::WhenSet},
    {"sloganDpSize", &Config::sloganDpSize, "setSloganDpSize", Send::WhenSet},
    {"sloganColor", &Config::sloganColor, "setSloganColor", Send::Colour},
    {"sloganTopYOffset", &Config::sloganTopYOffset, "setSloganTopYOffset", Send::WhenSet},
    {"sloganBottomYOffset", &Config::sloganBottomYOffset, "setSloganBottomYOffset", Send::WhenSet},
    {"sloganXOffset", &Config::sloganXOffset, "setSloganXOffset", Send::WhenSet},
    {"loginBtnText", &Config::loginBtnText, "setLoginBtnText", Send::WhenSet},
    {"loginBtnTextSize", &Config::loginBtnTextSize, "setLoginBtnTextSize", Send::WhenSet},
    {"loginBtnTextDpSize", &Config::loginBtnTextDpSize, "setLoginBtnTextDpSize", Send::WhenSet},
    {"loginBtnTextColor", &Config::loginBtnTextColor, "setLoginBtnTextColor", Send::Colour},
    {"loginBtnWidth", &Config::loginBtnWidth, "setLoginBtnWidth", Send::WhenSet},
    {"loginBtnHeight", &Config::loginBtnHeight, "setLoginBtnHeight", Send::WhenSet},
    {"loginBtnBackgroundRes", &Config::loginBtnBackgroundRes, "setLoginBtnBackgroundRes", Send::WhenSet},
    {"loginBtnTopYOffset", &Config::loginBtnTopYOffset, "setLoginBtnTopYOffset", Send::WhenSet},
    {"loginBtnBottomYOffset", &Config::loginBtnBottomYOffset, "setLoginBtnBottomYOffset", Send::WhenSet},
    {"loginBtnXOffset", &Config::loginBtnXOffset, "setLoginBtnXOffset", Send::WhenSet},
    {"privacyTextColor", &Config::privacyTextColor, "setPrivacyTextColor", Send::Colour},
    {"privacyProtocolColor", &Config::privacyProtocolColor, "setPrivacyProtocolColor", Send::Colour},
    {"privacySize", &Config::privacySize, "setPrivacySize", Send::WhenSet},
    {"privacyDpSize", &Config::privacyDpSize, "setPrivacyDpSize", Send::WhenSet},
    {"privacyTopYOffset", &Config::privacyTopYOffset, "setPrivacyTopYOffset", Send::WhenSet},
    {"privacyBottomYOffset", &Config::privacyBottomYOffset, "setPrivacyBottomYOffset", Send::WhenSet},
    {"privacyTextMarginLeft", &Config::privacyTextMarginLeft, "setPrivacyTextMarginLeft", Send::WhenSet},
    {"privacyMarginLeft", &Config::privacyMarginLeft, "setPrivacyMarginLeft", Send::WhenSet},
    {"privacyMarginRight", &Config::privacyMarginRight, "setPrivacyMarginRight", Send::WhenSet},
    {"privacyState", &Config::privacyState, "setPrivacyState", Send::WhenFalse},
    {"isHidePrivacySmh", &Config::isHidePrivacySmh, "setHidePrivacySmh", Send::WhenSet},
    {"isHidePrivacyCheckBox", &Config::isHidePrivacyCheckBox, "setHidePrivacyCheckBox", Send::WhenSet},
    {"isPrivacyTextGravityCenter", &Config::isPrivacyTextGravityCenter, "setPrivacyTextGravityCenter", Send::WhenSet},
    {"checkBoxGravity", &Config::checkBoxGravity, "setCheckBoxGravity", Send::WhenSet},
    {"checkBoxWith", &Config::checkBoxWith, "setPrivacyCheckBoxWidth", Send::WhenSet},
    {"checkBoxHeight", &Config::checkBoxHeight, "setPrivacyCheckBoxHeight", Send::WhenSet},
    {"checkedImageName", &Config::checkedImageName, "setCheckedImageName", Send::WhenSet},
    {"unCheckedImageName", &Config::unCheckedImageName, "setUnCheckedImageName", Send::WhenSet},
    {"privacyTextStart", &Config::privacyTextStart, "setPrivacyTextStart", Send::WhenSet},
    {"protocolText", &Config::protocolText, "setProtocolText", Send::WhenSet},
    {"protocolLink", &Config::protocolLink, "setProtocolLink", Send::WhenSet},
    {"protocol2Text", &Config::protocol2Text, "setProtocol2Text", Send::WhenSet},
    {"protocol2Link", &Config::protocol2Link, "setProtocol2Link", Send::WhenSet},
    {"protocol3Text", &Config::protocol3Text, "setProtocol3Text", Send::WhenSet},
    {"protocol3Link", &Config::protocol3Link, "setProtocol3Link", Send::WhenSet},
    {"privacyTextEnd", &Config::privacyTextEnd, "setPrivacyTextEnd", Send::WhenSet},
    {"protocolNavTitleCm", &Config::protocolNavTitleCm, "setProtocolPageNavTitle", Send::Together, &ProtocolPageTitle},
    {"protocolNavTitleCu", &Config::protocolNavTitleCu, "", Send::Elsewhere},
    {"protocolNavTitleCt", &Config::protocolNavTitleCt, "", Send::Elsewhere},
    {"protocolNavBackIcon", &Config::protocolNavBackIcon, "setProtocolPageNavBackIcon", Send::WhenSet},
    {"protocolNavHeight", &Config::protocolNavHeight, "setProtocolPageNavHeight", Send::WhenSet},
    {"protocolNavTitleColor", &Config::protocolNavTitleColor, "setProtocolPageNavTitleColor", Send::Colour},
    {"protocolNavTitleSize", &Config::protocolNavTitleSize, "setProtocolPageNavTitleSize", Send::WhenSet},
    {"protocolNavTitleDpSize", &Config::protocolNavTitleDpSize, "setProtocolPageNavTitleDpSize", Send::WhenSet},
    {"protocolNavBackIconWidth", &Config::protocolNavBackIconWidth, "setProtocolPageNavBackIconWidth", Send::WhenSet},
    {"protocolNavBackIconHeight", &Config::protocolNavBackIconHeight, "setProtocolPageNavBackIconHeight",
     Send::WhenSet},
    {"protocolNavColor", &Config::protocolNavColor, "setProtocolPageNavColor", Send::Colour},
    {"backgroundImage", &Config::backgroundImage, "setBackgroundImage", Send::WhenSet},
    {"backgroundGif", &Config::backgroundGif, "setBackgroundGif", Send::WhenSet},
    {"backgroundVideo", &Config::backgroundVideo, "setBackgroundVideo", Send::Together, &BackgroundVideo},
    {"backgroundVideoImage", &Config::backgroundVideoImage, "", Send::Elsewhere},
    {"enterAnimation", &Config::enterAnimation, "setActivityTranslateAnimation", Send::Together, &TranslateAnimation},
    {"exitAnimation", &Config::exitAnimation, "", Send::Elsewhere},
    {"isLandscape", &Config::isLandscape, "setLandscape", Send::WhenSet},
    {"isDialogMode", &Config::isDialogMode, "setDialogMode", Send::Together, &DialogMode},
    {"dialogWidth", &Config::dialogWidth, "", Send::Elsewhere},
    {"dialogHeight", &Config::dialogHeight, "", Send::Elsewhere},
    {"dialogX", &Config::dialogX, "", Send::Elsewhere},
    {"dialogY", &Config::dialogY, "", Send::Elsewhere},
    {"isBottomDialog", &Config::isBottomDialog, "", Send::Elsewhere},
    {"isProtocolDialogMode", &Config::isProtocolDialogMode, "setProtocolDialogMode", Send::Always},
    {"isPrivacyDialogAuto", &Config::isPrivacyDialogAuto, "setPrivacyDialogAuto", Send::Always},
    {"privacyDialogText", &Config::privacyDialogText, "setPrivacyDialogText", Send::WhenSet},
    {"privacyDialogSize", &Config::privacyDialogSize, "setPrivacyDialogTextSize", Send::Always},
    {"iShowLoading", &Config::iShowLoading, "setLoadingVisible", Send::Always},
    {"backPressedAvailable", &Config::backPressedAvailable, "setBackPressedAvailable", Send::Always},
    {"widgets", &Config::widgets, "", Send::Elsewhere},
}};

// Makes one builder call with several arguments. They are positional, so the order in the braces
// is the order the Java method receives. The list's backing array lives until the caller's full
// expression ends, which covers the whole call.
void CallWith(const Engine::JavaObject& builder, std::string_view call,
              std::initializer_list<Engine::JavaValue> values) {
    builder.Call(std::string(call), {values.begin(), values.size()});
}

// The three titles travel in one call or not at all: with two set and the third null, no call is
// made and the two are dropped.
void ProtocolPageTitle(const Engine::JavaObject& builder, std::string_view call, const Config& config) {
    // All three must be tested before the dereferences below, because reading an empty optional is
    // undefined.
    if (config.protocolNavTitleCm && config.protocolNavTitleCu && config.protocolNavTitleCt)
        CallWith(builder, call, {*config.protocolNavTitleCm, *config.protocolNavTitleCu, *config.protocolNavTitleCt});
}

// The video decides: a still image set without a video is not sent from here.
void BackgroundVideo(const Engine::JavaObject& builder, std::string_view call, const Config& config) {
    if (!config.backgroundVideo) return;
    // The still image may be absent: it goes as null then.
    Engine::JavaValue image;
    // Copied only when present; otherwise `image` keeps its default, so the call below has two
    // arguments in both cases.
    if (config.backgroundVideoImage) image = *config.backgroundVideoImage;
    CallWith(builder, call, {*config.backgroundVideo, image});
}

// Needs both animations: an enter animation alone, or an exit animation alone, makes no call.
void TranslateAnimation(const Engine::JavaObject& builder, std::string_view call, const Config& config) {
    if (config.enterAnimation && config.exitAnimation)
        CallWith(builder, call, {*config.enterAnimation, *config.exitAnimation});
}

// With the flag false, the sizes, the position and `isBottomDialog` are ignored even when set.
// With it true, they all go unfiltered, zeros included: a width of 300 and a height of 400 with
// the rest at their defaults send true, 300, 400, 0, 0, false.
void DialogMode(const Engine::JavaObject& builder, std::string_view call, const Config& config) {
    if (config.isDialogMode)
        CallWith(
            builder, call,
            {true, config.dialogWidth, config.dialogHeight, config.dialogX, config.dialogY, config.isBottomDialog});
}

/// What a one-field setting sends, or nothing.
std::optional<Engine::JavaValue> Argument(const Setting& setting, const std::optional<std::string>& text) {
    // Only null counts as unset; a text that is present but empty still goes on.
    if (!text) return std::nullopt;
    // The parsed int is sent whatever its value, so a colour that parses to 0 is not mistaken for
    // an unset number. A text the parser rejects is an error that nothing here catches, so the
    // settings after it are not sent.
    if (setting.send == Send::Colour) return QuickpassHandler::ParseColor(*text);
    return *text;
}

// An explicit 0 cannot be told from an unset field: a `navHeight` of 48 is sent and one of 0 is
// not. Negative numbers pass, so an offset of -10 is sent.
std::optional<Engine::JavaValue> Argument(const Setting& setting, int32_t number) {
    if (setting.send == Send::Always || number != 0) return number;
    return std::nullopt;
}

// Kept apart from the int overload so that the value stays a float. The one float in the table,
// `privacyDialogSize`, is marked `Always`, so its default of 0 is sent too.
std::optional<Engine::JavaValue> Argument(const Setting& setting, float number) {
    if (setting.send == Send::Always || number != 0) return number;
    return std::nullopt;
}

// Returns an optional holding false when false must be sent, and an empty one when no call is
// wanted; the two must not be confused.
std::optional<Engine::JavaValue> Argument(const Setting& setting, bool flag) {
    switch (setting.send) {
        case Send::Always: return flag;
        // Used by `privacyState`: false, which is also its default, is sent as false, and true
        // makes no call. The optional is spelled out to give both arms of the conditional a common
        // type.
        case Send::WhenFalse: return flag ? std::nullopt : std::optional<Engine::JavaValue>(false);
        default: return flag ? std::optional<Engine::JavaValue>(true) : std::nullopt;
    }
}

// `std::visit` must compile for every alternative of `Member`, so the list type needs an overload
// although the `widgets` row is skipped before any call gets here.
std::optional<Engine::JavaValue> Argument(const Setting&, const std::vector<Widget>&) { return std::nullopt; }

}  // namespace

// Written out by hand, unlike the settings record: a member added to `Widget` stays undescribed
// until it gets a line here.
void Widget::Describe(Engine::TypeBuilder<Widget>& type) {
    type.Constructor<>()
        .Field("viewId", &Widget::viewId)
        .Field("type", &Widget::type)
        .Field("text", &Widget::text)
        .Field("textSize", &Widget::textSize)
        .Field("textColor", &Widget::textColor)
        .Field("left", &Widget::left)
        .Field("top", &Widget::top)
        .Field("right", &Widget::right)
        .Field("bottom", &Widget::bottom)
        .Field("width", &Widget::width)
        .Field("height", &Widget::height)
        .Field("backgroundColor", &Widget::backgroundColor)
        .Field("backgroundImage", &Widget::backgroundImage)
        .Field("isGravityCenter", &Widget::isGravityCenter)
        .Field("positionType", &Widget::positionType);
}

void QuickpassUiConfig::Describe(Engine::TypeBuilder<QuickpassUiConfig>& type) {
    type.Constructor<>();
    // Takes in every row, including those `ApplyTo` skips, so fields such as `dialogWidth` and
    // `widgets` are described as well. The generic lambda gives `Field` the member pointer with
    // its exact type.
    for (const Setting& setting : Settings)
        std::visit([&](auto member) { type.Field(setting.field, member); }, setting.member);
}

// An unset setting makes no call, so it does not reset a builder that already holds a value for
// it. If a call fails by throwing, the rows before it have already taken effect.
void QuickpassUiConfig::ApplyTo(const Engine::JavaObject& builder) const {
    for (const Setting& setting : Settings) {
        // These values belong to a group's row or to the caller. Without the skip, a `dialogWidth`
        // of 300 would also go out as a call of its own.
        if (setting.send == Send::Elsewhere) continue;
        // Tested before `Argument` is reached, or the row's own field would be sent alone, without
        // the others of its group.
        if (setting.send == Send::Together) {
            setting.together(builder, setting.call, *this);
            continue;
        }
        // Example: for `navHeight` at 48 the variant holds an int pointer, `this->*member` reads
        // 48, the int overload returns it, and the builder gets `setNavigationHeight` with 48.
        const std::optional<Engine::JavaValue> argument =
            std::visit([&](auto member) { return Argument(setting, this->*member); }, setting.member);
        // Tests whether there is a value, not what it is, so a false or a 0 from an `Always` row
        // is still sent. The pointer and the count of 1 present the local as a one-element list,
        // valid while the call runs.
        if (argument) builder.Call(std::string(setting.call), {&*argument, 1});
    }
}

}  // namespace SDKS
