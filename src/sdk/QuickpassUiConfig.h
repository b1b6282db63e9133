#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/host/Java.h"

namespace SDKS {

/// One view of the game's own on the one-tap login page. Lengths are in density-independent pixels; colours are
/// colour texts.
struct Widget {
    static void Describe(Engine::TypeBuilder<Widget>& type);

    std::optional<std::string> viewId;
    /// "Button", "TextView" or "ImageView"; a view of any other type is left out.
    std::optional<std::string> type;
    std::optional<std::string> text;
    float textSize = 0;
    std::optional<std::string> textColor;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::optional<std::string> backgroundColor;
    std::optional<std::string> backgroundImage;
    bool isGravityCenter = false;
    int32_t positionType = 0;
};

/// The settings of the one-tap login page, as a plain record. Each setting goes to the SDK's page builder only when
/// it is set (a text that is not null, a number that is not 0, a flag that is true), except where the settings table
/// says otherwise.
struct QuickpassUiConfig {
    static void Describe(Engine::TypeBuilder<QuickpassUiConfig>& type);

    /// Sends the settings, in their order, to a page builder; `widgets` are left to the caller.
    void ApplyTo(const Engine::JavaObject& builder) const;

    std::optional<std::string> statusBarColor;
    bool isStatusBarDarkColor = false;
    std::optional<std::string> navBackIcon;
    int32_t navBackIconWidth = 0;
    int32_t navBackIconHeight = 0;
    int32_t navBackIconGravity = 0;
    bool isHideBackIcon = false;
    int32_t navHeight = 0;
    std::optional<std::string> navBackgroundColor;
    std::optional<std::string> navTitle;
    int32_t navTitleSize = 0;
    bool isNavTitleBold = false;
    std::optional<std::string> navTitleColor;
    bool isHideNav = false;
    std::optional<std::string> logoIconName;
    int32_t logoWidth = 0;
    int32_t logoHeight = 0;
    int32_t logoTopYOffset = 0;
    int32_t logoBottomYOffset = 0;
    int32_t logoXOffset = 0;
    bool isHideLogo = false;
    std::optional<std::string> maskNumberColor;
    int32_t maskNumberSize = 0;
    int32_t maskNumberDpSize = 0;
    int32_t maskNumberTopYOffset = 0;
    int32_t maskNumberBottomYOffset = 0;
    int32_t maskNumberXOffset = 0;
    int32_t sloganSize = 0;
    int32_t sloganDpSize = 0;
    std::optional<std::string> sloganColor;
    int32_t sloganTopYOffset = 0;
    int32_t sloganBottomYOffset = 0;
    int32_t sloganXOffset = 0;
    std::optional<std::string> loginBtnText;
    int32_t loginBtnTextSize = 0;
    int32_t loginBtnTextDpSize = 0;
    std::optional<std::string> loginBtnTextColor;
    int32_t loginBtnWidth = 0;
    int32_t loginBtnHeight = 0;
    std::optional<std::string> loginBtnBackgroundRes;
    int32_t loginBtnTopYOffset = 0;
    int32_t loginBtnBottomYOffset = 0;
    int32_t loginBtnXOffset = 0;
    std::optional<std::string> privacyTextColor;
    std::optional<std::string> privacyProtocolColor;
    int32_t privacySize = 0;
    int32_t privacyDpSize = 0;
    int32_t privacyTopYOffset = 0;
    int32_t privacyBottomYOffset = 0;
    int32_t privacyTextMarginLeft = 0;
    int32_t privacyMarginLeft = 0;
    int32_t privacyMarginRight = 0;
    bool privacyState = false;
    bool isHidePrivacySmh = false;
    bool isHidePrivacyCheckBox = false;
    bool isPrivacyTextGravityCenter = false;
    int32_t checkBoxGravity = 0;
    int32_t checkBoxWith = 0;
    int32_t checkBoxHeight = 0;
    std::optional<std::string> checkedImageName;
    std::optional<std::string> unCheckedImageName;
    std::optional<std::string> privacyTextStart;
    std::optional<std::string> protocolText;
    std::optional<std::string> protocolLink;
    std::optional<std::string> protocol2Text;
    std::optional<std::string> protocol2Link;
    std::optional<std::string> protocol3Text;
    std::optional<std::string> protocol3Link;
    std::optional<std::string> privacyTextEnd;
    std::optional<std::string> protocolNavTitleCm;
    std::optional<std::string> protocolNavTitleCu;
    std::optional<std::string> protocolNavTitleCt;
    std::optional<std::string> protocolNavBackIcon;
    int32_t protocolNavHeight = 0;
    std::optional<std::string> protocolNavTitleColor;
    int32_t protocolNavTitleSize = 0;
    int32_t protocolNavTitleDpSize = 0;
    int32_t protocolNavBackIconWidth = 0;
    int32_t protocolNavBackIconHeight = 0;
    std::optional<std::string> protocolNavColor;
    std::optional<std::string> backgroundImage;
    std::optional<std::string> backgroundGif;
    std::optional<std::string> backgroundVideo;
    std::optional<std::string> backgroundVideoImage;
    std::optional<std::string> enterAnimation;
    std::optional<std::string> exitAnimation;
    bool isLandscape = false;
    bool isDialogMode = false;
    int32_t dialogWidth = 0;
    int32_t dialogHeight = 0;
    int32_t dialogX = 0;
    int32_t dialogY = 0;
    bool isBottomDialog = false;
    bool isProtocolDialogMode = false;
    bool isPrivacyDialogAuto = false;
    std::optional<std::string> privacyDialogText;
    float privacyDialogSize = 0;
    bool iShowLoading = false;
    bool backPressedAvailable = false;
    std::vector<Widget> widgets;
};

}  // namespace SDKS
