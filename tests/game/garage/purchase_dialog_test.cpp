// The confirmation dialog every garage purchase uses: the threshold, exactly one pending
// purchase, and a confirm that charges once whatever is clicked after it.
#include <gtest/gtest.h>

#include "game/garage/purchase_dialog.h"
#include "tests/game/garage/garage_world.h"

namespace game::test {
namespace {

// Every test starts with 50000 coins and the showroom on a motorcycle the player does not own, so
// the buy button has something to sell. One purchase at 20000 leaves 30000, the balance that tells
// a single charge from a double one (10000) in the tests below.
class PurchaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        garage.signUpOffline(50000);
        garage.openShowroom();
        garage.showroom().ShowNextMotor();  // CB 100, not owned
    }
    // Counts what is bound to a button's click. A leftover or doubled binding shows up here even
    // when no coins have moved.
    int listeners(const char* button) {
        return static_cast<int>(garage.component<engine::Button>(button).onClick.count());
    }
    GarageWorld garage;
};

// Runs buying and renting on both sides of their threshold and follows each through to the
// balance. An allowed row ends with 1 coin, for example 20001 - 20000, and a refused row keeps
// what it had.
TEST_F(PurchaseDialogTest, BalanceExactlyAtTheThresholdIsRefusedOneAboveLeavesOneCoin) {
    struct Case {
        int balance;
        void (btnBeliMotor::*open)();
        bool allowed;
        const char* why;
    };
    const Case cases[] = {
        {20000, &btnBeliMotor::BeliMotor, false, "buying needs more than the price"},
        {20001, &btnBeliMotor::BeliMotor, true, "one coin above buys and leaves 1"},
        {1000, &btnBeliMotor::SewaMotor, false, "renting needs more than the price"},
        {1001, &btnBeliMotor::SewaMotor, true, "one coin above rents and leaves 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The showroom is opened again and the balance set for every row, because an allowed row
        // before it has spent its coins.
        garage.openShowroom();
        garage.showroom().ShowNextMotor();
        garage.setCoins(c.balance);
        (garage.buyer().*c.open)();
        // The dialog appears only when the balance is high enough, so a refused row has nothing to
        // confirm and goes straight to the checks.
        if (garage.shown("ConfirmSwitch")) garage.click("ConfirmYes");
        EXPECT_EQ(garage.shown("KurangDuit"), !c.allowed);
        EXPECT_EQ(garage.coins(), c.allowed ? 1 : c.balance);
        if (!c.allowed) {
            EXPECT_TRUE(garage.logged("kurang uang " + std::to_string(c.balance)));
        }
        // Hides the shortfall panel before the next row; otherwise an allowed row would find it
        // still showing from the refusal before it. The lookup can return null, hence the guard.
        if (engine::GameObject* shortfall = findInScene(garage.world, "KurangDuit")) shortfall->setActive(false);
    }
}

TEST_F(PurchaseDialogTest, CancelThenConfirmChargesOnce) {
    garage.buyer().BeliMotor();
    ASSERT_TRUE(garage.shown("ConfirmSwitch"));
    EXPECT_EQ(garage.text("ConfirmText"), "Beli CB 100?  20.000 koin");
    garage.click("ConfirmNo");
    EXPECT_TRUE(garage.logged("called RejectFunction"));
    EXPECT_FALSE(garage.shown("ConfirmSwitch"));
    EXPECT_EQ(listeners("ConfirmYes"), 0) << "cancel removes the binding";
    EXPECT_EQ(garage.coins(), 50000);

    // A cancelled purchase must not block the next one. Opening again binds the button afresh, and
    // one confirm takes 50000 to 30000.
    garage.buyer().BeliMotor();
    garage.click("ConfirmYes");
    EXPECT_EQ(garage.coins(), 30000);
}

TEST_F(PurchaseDialogTest, DoubleConfirmAndStaleActionsChargeOnce) {
    garage.buyer().BeliMotor();
    // The copy has to be taken while the dialog is open, since the member is empty once the
    // purchase is done. The assertion after it matters because calling an empty std::function
    // throws.
    const std::function<void()> stale = garage.buyer().m_MyFirstAction;  // kept past its purchase
    ASSERT_TRUE(stale);
    garage.click("ConfirmYes");
    // The second click and the stale call each try to buy again. If either got through, the
    // balance would fall below 30000.
    garage.click("ConfirmYes");
    stale();
    EXPECT_EQ(garage.coins(), 30000);
    EXPECT_FALSE(garage.shown("ConfirmSwitch"));
    EXPECT_FALSE(garage.buyer().m_MyFirstAction) << "nothing pending after the purchase";
}

// Opens three times without an answer in between. If each opening added a listener and kept the
// old ones, a single click would run several confirmations.
TEST_F(PurchaseDialogTest, OpeningAgainKeepsExactlyOneBinding) {
    garage.buyer().BeliMotor();
    garage.buyer().BeliMotor();
    garage.buyer().BeliMotor();
    EXPECT_EQ(listeners("ConfirmYes"), 1);
    EXPECT_EQ(listeners("ConfirmNo"), 1);
    garage.click("ConfirmYes");
    EXPECT_EQ(garage.coins(), 30000);
}

// A controller of its own: the dialog does not depend on what is bought.
class ProbeController : public engine::Component {
public:
    std::function<void()> m_MyFirstAction, m_RejectAction;
    engine::Handle<engine::Button> m_AddButton, m_RejectButton;
    engine::ObjectHandle m_PanelSwitch, m_PanelKurangDuit;
    // Has to stay below the members passed to it, because C++ initialises members in declaration
    // order. The dialog writes the pending action into them, which is how the test can read
    // m_MyFirstAction after open.
    PurchaseDialog dialog{*this, {m_MyFirstAction, m_RejectAction, m_AddButton, m_RejectButton, m_PanelSwitch,
                                  m_PanelKurangDuit}};
    std::vector<std::string> bought;
    int cancels = 0;
};

// Opens A, then B over it, then C. A's saved action must do nothing and must leave B pending, B
// must run once for two clicks, and C must be dropped by cancel.
TEST_F(PurchaseDialogTest, ANewerOpeningReplacesTheOlderPurchase) {
    ProbeController* probe = nullptr;
    {
        engine::World::BuildScope scope(garage.world);
        probe = &garage.world.createObject("Probe").addComponent<ProbeController>();
    }
    // The callbacks capture a handle instead of the raw pointer, so cancel can check that the
    // controller still exists before touching it.
    const engine::Handle<ProbeController> self(*probe);
    // Cancelling is the controller's job: its handler counts the call and then has to call reject
    // itself, which is what clears the pending purchase.
    auto cancel = [self] {
        if (auto* p = self.get()) {
            ++p->cancels;
            p->dialog.reject();
        }
    };
    probe->dialog.open("A", [self] { self->bought.push_back("A"); }, cancel);
    const std::function<void()> staleA = probe->m_MyFirstAction;
    probe->dialog.open("B", [self] { self->bought.push_back("B"); }, cancel);
    EXPECT_EQ(garage.text("ConfirmText"), "B");
    staleA();
    EXPECT_TRUE(probe->bought.empty()) << "an older opening's action confirms nothing, not even B";
    EXPECT_TRUE(probe->dialog.pending());
    garage.click("ConfirmYes");
    garage.click("ConfirmYes");
    EXPECT_EQ(probe->bought, std::vector<std::string>{"B"});

    probe->dialog.open("C", [self] { self->bought.push_back("C"); }, cancel);
    garage.click("ConfirmNo");
    EXPECT_EQ(probe->cancels, 1) << "cancel goes to the controller's handler";
    // Confirming after the cancel must not add C, so the list still holds only B.
    garage.click("ConfirmYes");
    EXPECT_EQ(probe->bought, std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace game::test
