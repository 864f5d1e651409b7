/*
 * Keeps the current rifle in the static g_no and redraws the shop around it. The step buttons hide
 * one rifle, change g_no and show the next, then stepRule decides between the buy and the select
 * state; Guns_Selected and Select_Gun use selectionRule for that choice. Ownership lives in the
 * preference store, one key per rifle, with the coins beside it, so buy_Guns writes both there
 * before it updates the screen. Since g_no is static, the choice outlives the component.
 */
#include "menus/Guns_Selection_GZ1.h"

#include "menus/click_sound.h"
#include "platform/core/scene_object.h"
#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"

namespace ws {

int32_t Guns_Selection_GZ1::g_no = 0;
bool Guns_Selection_GZ1::isnextClick = false;

namespace {
struct Rifle {
    int price;  // 0: owned from the start, or not for sale
    const char* label;
};
// Indexed by rifle number, so the order must agree with the saved gun keys, and the length must
// match kRifles, which bounds both lookups. Entries 6 to 9 carry a label but price 0, which marks
// them as not for sale.
constexpr Rifle kCatalogue[] = {{0, ""},
                                {15000, "$15,000"},
                                {20000, "$20,000"},
                                {25000, "$25,000"},
                                {30000, "$30,000"},
                                {50000, "$50,000"},
                                {0, "$4500"},
                                {0, "$1500"},
                                {0, "$5000"},
                                {0, "$6000"}};
constexpr int kRifles = 10;

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

int Guns_Selection_GZ1::price(int n) {
    // An index outside the catalogue also gives 0, so 0 alone doesn't mean free; buy_Guns checks
    // the range 1 to 5 itself.
    return n >= 0 && n < kRifles ? kCatalogue[n].price : 0;
}
const char* Guns_Selection_GZ1::priceLabel(int n) {
    return n >= 0 && n < kRifles ? kCatalogue[n].label : "";
}
// Rifle 0 is answered before the store is asked, so it needs no saved key; another index without a
// key counts as not owned.
bool Guns_Selection_GZ1::owned(int n) {
    if (n == 0) return true;
    const char* key = SavedKeys::gunKey(n);
    return key && prefs().getInt(key) == 1;
}

void Guns_Selection_GZ1::reflect(TypeBuilder<Guns_Selection_GZ1>& t) {
    using G = Guns_Selection_GZ1;
    t.staticField("g_no", &G::g_no)
        .staticField("isnextClick", &G::isnextClick)
        .field("GunsPrefebs", &G::GunsPrefebs)
        .field("Gun_Model", &G::Gun_Model)
        .field("Gun_Specification", &G::Gun_Specification)
        .field("GunsBuy", &G::GunsBuy)
        .field("Selectbtn", &G::Selectbtn)
        .field("LockImage", &G::LockImage)
        .field("PurchasedText", &G::PurchasedText)
        .field("LowCashText", &G::LowCashText)
        .field("cash", &G::cash)
        .field("CashRequired", &G::CashRequired)
        .field("ModleNum", &G::ModleNum)
        .op("Guns_Selected", &G::Guns_Selected)
        .op("NextModleBtn", &G::NextModleBtn)
        .op("PreviousModleBtn", &G::PreviousModleBtn)
        .op("Select_Gun", &G::Select_Gun)
        .op("buy_Guns", &G::buy_Guns)
        .op("textoff", &G::textoff);
}

void Guns_Selection_GZ1::showRifle(size_t n, bool on) {
    // Each list is checked on its own, so an index past the end of either is ignored there.
    if (n < Gun_Model.size()) setActive(Gun_Model[n], on);
    if (n < Gun_Specification.size()) setActive(Gun_Specification[n], on);
}

void Guns_Selection_GZ1::hideAll() {
    for (size_t k = 0; k < Gun_Model.size(); ++k) showRifle(k, false);
}

void Guns_Selection_GZ1::look(bool unlocked) {
    // The buy button and the lock go together, opposite to the select button, so the player is
    // offered either buying or selecting.
    setActive(GunsBuy, !unlocked);
    setActive(Selectbtn, unlocked);
    setActive(LockImage, !unlocked);
}

void Guns_Selection_GZ1::setRequired(const char* label) {
    if (CashRequired) CashRequired->text = label;
}

// Used after stepping: an unowned rifle from 1 to 9 is locked and gets its label. The unlocked
// case returns without touching the label, so callers that land on rifle 0 clear it themselves.
void Guns_Selection_GZ1::stepRule(int n) {
    if (n == 0 || (n >= 1 && n <= 9 && owned(n))) {
        look(true);
        return;
    }
    look(false);
    if (n >= 1 && n <= 9) setRequired(priceLabel(n));
}

// Used when a rifle is chosen directly. It locks only unowned rifles 1 to 5, the ones on sale, and
// otherwise offers the select button with an empty label.
void Guns_Selection_GZ1::selectionRule(int n) {
    if (n >= 1 && n <= 5 && !owned(n)) {
        look(false);
        setRequired(priceLabel(n));
    } else {
        look(true);
        setRequired("");
    }
}

void Guns_Selection_GZ1::onActivate() {
    setActive(GunsPrefebs, true);
}

void Guns_Selection_GZ1::onBegin() {
    PrefStore& store = prefs();
    if (store.getInt(SavedKeys::Reward) == 0) store.setInt(SavedKeys::Reward, 1);
    if (cash) cash->text = "$ " + std::to_string(store.getInt(SavedKeys::Coins));
    if (g_no >= 0) showRifle(static_cast<size_t>(g_no), true);
}

void Guns_Selection_GZ1::Guns_Selected() {
    setActive(GunsPrefebs, true);
    selectionRule(g_no);
    playClickSound(scene());
}

void Guns_Selection_GZ1::NextModleBtn() {
    if (PurchasedText && PurchasedText->activeInHierarchy()) PurchasedText->setActive(false);
    // The size is made signed before 1 is taken off, so an empty Gun_Model gives -1 instead of
    // wrapping to a huge value.
    if (g_no < static_cast<int>(Gun_Model.size()) - 1) {
        startSequence(stepForward(), "stepForward");
    } else {
        hideAll();
        showRifle(0, true);
        g_no = 0;
        look(true);
        setRequired("");
        stepRule(g_no);
    }
    playClickSound(scene());
}

void Guns_Selection_GZ1::PreviousModleBtn() {
    if (PurchasedText && PurchasedText->activeInHierarchy()) PurchasedText->setActive(false);
    if (g_no <= 0) {
        hideAll();
        showRifle(4, true);
        g_no = 4;
        stepRule(g_no);
    } else {
        startSequence(stepBack(), "stepBack");
    }
    playClickSound(scene());
}

Sequence Guns_Selection_GZ1::stepForward() {
    co_await waitSeconds(0.001);
    showRifle(static_cast<size_t>(g_no), false);
    g_no = g_no + 1;
    showRifle(static_cast<size_t>(g_no), true);
    stepRule(g_no);
}

Sequence Guns_Selection_GZ1::stepBack() {
    showRifle(static_cast<size_t>(g_no), false);
    co_await waitSeconds(0.001);
    g_no = g_no - 1;
    showRifle(static_cast<size_t>(g_no), true);
    stepRule(g_no);
    if (g_no == 0) {
        look(true);
        setRequired("");
    }
}

void Guns_Selection_GZ1::Select_Gun(int n) {
    g_no = n;
    // Only the specification panels are switched here; the models stay as they are.
    for (const Ref<SceneObject>& s : Gun_Specification) setActive(s, false);
    if (n >= 0 && n <= 5) {
        selectionRule(n);
        if (static_cast<size_t>(n) < Gun_Specification.size()) setActive(Gun_Specification[n], true);
    }
    playClickSound(scene());
}

void Guns_Selection_GZ1::buy_Guns() {
    const int n = g_no;
    PrefStore& store = prefs();
    const int coins = store.getInt(SavedKeys::Coins);
    const bool forSale = n >= 1 && n <= 5;
    // Having exactly the price is enough: 20,000 coins buy rifle 2 and leave 0. A rifle that is
    // not for sale gets the same low-cash notice.
    if (!forSale || coins < price(n)) {
        setActive(LowCashText, true);
        // The string is the name reflect registers for textoff, which hides both notices.
        invoke("textoff", 3.0f);
        playClickSound(scene());
        return;
    }
    store.setInt(SavedKeys::Coins, coins - price(n));
    store.setInt(SavedKeys::gunKey(n), 1);
    if (cash) cash->text = "$ " + std::to_string(store.getInt(SavedKeys::Coins));
    setActive(GunsBuy, false);
    setActive(PurchasedText, true);
    setActive(Selectbtn, true);
    setActive(LockImage, false);
    setRequired("");
    invoke("textoff", 3.0f);
    playClickSound(scene());
}

void Guns_Selection_GZ1::textoff() {
    setActive(PurchasedText, false);
    setActive(LowCashText, false);
}

}  // namespace ws
