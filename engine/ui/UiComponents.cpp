#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/ShapeReading.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiText.h"
#include "engine/ui/WorldSafeAreaAnchor.h"

namespace qs {

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
    f("referenceResolution", c.referenceResolution)("matchWidthOrHeight", c.matchWidthOrHeight)(
        "sortingOrder", c.sortingOrder);
  });
  r.Register<RectTransform>("RectTransform", [](RectTransform& t, FieldReader& f) {
    f("anchorMin", t.anchorMin)("anchorMax", t.anchorMax)("pivot", t.pivot)(
        "anchoredPosition", t.anchoredPosition)("sizeDelta", t.sizeDelta);
    bool stretch = false;
    f("stretch", stretch);
    if (stretch) t.Stretch();
  });
  r.Register<Image>("Image", [](Image& i, FieldReader& f) {
    UiGraphic::ReadCommonFields(i, f);
    f("sprite", i.sprite)("outline", i.outline);
    ReadCornerRadii(f, i.cornerRadii);
  });
  r.Register<UiText>("UiText", [](UiText& t, FieldReader& f) {
    UiGraphic::ReadCommonFields(t, f);
    ReadTextStyle(f, t.style);
  });
  r.Register<Button>("Button", [](Button& b, FieldReader& f) {
    f("interactable", b.interactable)("normalColor", b.normalColor)("pressedColor", b.pressedColor)(
        "disabledColor", b.disabledColor);
  });
  r.Register<PointerDownTrigger>("PointerDownTrigger");
  r.Register<SafeAreaFitter>("SafeAreaFitter",
                             [](SafeAreaFitter& s, FieldReader& f) { f("mobileOnly", s.mobileOnly); });
  r.Register<WorldSafeAreaAnchor>("WorldSafeAreaAnchor", [](WorldSafeAreaAnchor& a, FieldReader& f) {
    f("bottomMargin", a.bottomMargin)("extentBelow", a.extentBelow);
  });
}

}  // namespace qs
