// The rifle shop: one rifle at a time with its panel of firing values, the step buttons, buying a
// locked rifle with coins and selecting a rifle. It owns the rifle catalogue; its one output is
// the class-wide `g_no`, which the gameplay screen reads to hand the hunter that rifle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace ws {

class Guns_Selection_GZ1 : public Component {
  public:
    static void reflect(TypeBuilder<Guns_Selection_GZ1>& t);

    static int32_t g_no;      // the rifle shown and selected, 0 to 9
    static bool isnextClick;  // reserved

    // The catalogue: price in coins (0: rifle 0, owned from the start, or not for sale) and the
    // price label, by rifle index.
    static int price(int n);
    static const char* priceLabel(int n);
    // Rifle 0 always; 1 to 9 when their key reads 1.
    static bool owned(int n);

    Ref<SceneObject> GunsPrefebs;                     // root of the rifle models
    std::vector<Ref<SceneObject>> Gun_Model;          // by rifle index
    std::vector<Ref<SceneObject>> Gun_Specification;  // by rifle index, as long as Gun_Model
    Ref<SceneObject> GunsBuy;
    Ref<SceneObject> Selectbtn;
    Ref<SceneObject> LockImage;
    Ref<SceneObject> PurchasedText;
    Ref<SceneObject> LowCashText;
    Ref<Text> cash;
    Ref<Text> CashRequired;
    int32_t ModleNum = 0;  // reserved

    void onActivate() override;
    void onBegin() override;

    void Guns_Selected();
    void NextModleBtn();
    void PreviousModleBtn();
    void Select_Gun(int n);
    void buy_Guns();
    void textoff();

  private:
    Sequence stepForward();
    Sequence stepBack();
    void showRifle(size_t n, bool on);
    void hideAll();
    void look(bool unlocked);
    void stepRule(int n);
    void selectionRule(int n);
    void setRequired(const char* label);
};

}  // namespace ws
