/*
 * Pins down how an object hands out owning pointers to itself. `shared_from_this()` on an unowned
 * object makes the first owner and on an owned one joins the existing count, while
 * `weak_from_this()` and `shared_from_this_as` must leave an unowned object unowned. A typical
 * test creates a raw object, lets one call or one shared_ptr adopt it, then drops the owners and
 * reads a deletion counter. That counter is an int on the test's stack, declared before the owners
 * so that it outlives them.
 */
#include <ui_base/command/SharedObject.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Mavix::Objects::SharedObject;

// Counts destructions, so a test sees an object deleted exactly once.
class Counted {
public:
    // Keeps only the address of the counter, so the int must outlive this object and its copies.
    explicit Counted(int* deletions) : m_deletions(deletions) {}
    // A copy points at the same counter, so a source and its copy together bring it to 2.
    Counted(const Counted&) = default;
    Counted& operator=(const Counted&) = default;
    virtual ~Counted() { ++*m_deletions; }

private:
    int* m_deletions;
};

class Command : public SharedObject<Command>, public Counted {
public:
    using Counted::Counted;
};

// Has no tie to SharedObject. Manager implements it, so an owned Manager can be asked for it
// through `shared_from_this_as`.
class IStateObserver {
public:
    virtual ~IStateObserver() = default;
    virtual int answer() const = 0;
};

// Command does not implement it, so asking a Command for it must find nothing.
class IUnrelated {
public:
    virtual ~IUnrelated() = default;
};

class ViewController : public SharedObject<ViewController> {};

class Manager : public SharedObject<Manager>, public IStateObserver {
public:
    int answer() const override { return 42; }
};

class ToolStack : public SharedObject<ToolStack> {};

// Three shared-object facets over one root: one count, one deletion.
class CommandsController : public ViewController, public Manager, public ToolStack, public Counted {
public:
    using Counted::Counted;
};

// Asks for itself while its last owner destroys it.
class SelfProbe : public SharedObject<SelfProbe> {
public:
    SelfProbe(bool* sharedWasEmpty, bool* asThrew) : m_sharedWasEmpty(sharedWasEmpty), m_asThrew(asThrew) {}
    // Runs when the use count has already dropped to zero. The object was owned once, so the
    // request must come back empty here, whereas on an object without any earlier owner the same
    // call would adopt it.
    ~SelfProbe() override
    {
        *m_sharedWasEmpty = shared_from_this() == nullptr;
        // The `_as` form reports the missing owner by throwing. It has to be caught here, because
        // an exception leaving a destructor ends the program.
        try {
            shared_from_this_as<SelfProbe>();
        } catch (const std::bad_weak_ptr&) {
            *m_asThrew = true;
        }
    }

private:
    // Both flags live in the test, since the object is gone by the time they are read.
    bool* m_sharedWasEmpty;
    bool* m_asThrew;
};

TEST(SharedObjectTest, FirstRequestAdoptsAndReleaseDeletes)
{
    int deletions = 0;
    std::shared_ptr<Command> owner = (new Command(&deletions))->shared_from_this();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner.use_count(), 1);

    owner.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(SharedObjectTest, RequestOnOwnedObjectSharesTheCount)
{
    int deletions = 0;
    std::shared_ptr<Command> first = (new Command(&deletions))->shared_from_this();
    std::shared_ptr<Command> second = first->shared_from_this();
    EXPECT_EQ(second, first);
    EXPECT_EQ(first.use_count(), 2);

    first.reset();
    EXPECT_EQ(deletions, 0);
    second.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(SharedObjectTest, WrappingAPlainPointerMakesTheFirstOwner)
{
    int deletions = 0;
    // Wrapping must make the object aware of its owner. Otherwise the next request would adopt it
    // a second time, and two separate counts would each delete it.
    std::shared_ptr<Command> wrapper(new Command(&deletions));
    std::shared_ptr<Command> shared = wrapper->shared_from_this();
    EXPECT_EQ(wrapper.use_count(), 2);
    // `owner_before` orders pointers by their control block, not by address. When neither comes
    // before the other, both belong to one owner group.
    EXPECT_FALSE(wrapper.owner_before(shared) || shared.owner_before(wrapper));

    wrapper.reset();
    shared.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(SharedObjectTest, CopyIsUnownedAndAdoptedOnItsOwn)
{
    int deletions = 0;
    std::shared_ptr<Command> source = (new Command(&deletions))->shared_from_this();
    // The copy takes the counter's address from its source but not the source's owner, so it
    // starts expired although `source` is owned.
    Command* copy = new Command(*source);
    EXPECT_TRUE(copy->weak_from_this().expired());

    std::shared_ptr<Command> copyOwner = copy->shared_from_this();
    EXPECT_EQ(copyOwner.use_count(), 1);
    EXPECT_EQ(source.use_count(), 1);

    copyOwner.reset();
    EXPECT_EQ(deletions, 1);
    source.reset();
    EXPECT_EQ(deletions, 2);
}

TEST(SharedObjectTest, AssignmentLeavesBothOwnerGroupsAlone)
{
    int deletions = 0;
    std::shared_ptr<Command> owned = (new Command(&deletions))->shared_from_this();
    // Lives on the stack, so it is only asked for a weak pointer: an adopting request would end in
    // deleting a stack object.
    Command unowned(&deletions);

    unowned = *owned;
    EXPECT_TRUE(unowned.weak_from_this().expired());
    *owned = unowned;
    // Assigning from an unowned object must not wipe the target's link to its owner. The temporary
    // made here is gone after the statement, so the count below is 1 again.
    EXPECT_EQ(owned->shared_from_this(), owned);
    EXPECT_EQ(owned.use_count(), 1);
}

enum class EFacet { ViewController, Manager, ToolStack };

// The cast picks the base whose `shared_from_this()` runs, as an unqualified call on the whole
// object would be ambiguous. Returning shared_ptr<void> gives the three pointer types one form and
// still keeps count and deleter.
std::shared_ptr<void> ownerThrough(CommandsController* object, EFacet facet)
{
    switch (facet) {
    case EFacet::ViewController: return static_cast<ViewController*>(object)->shared_from_this();
    case EFacet::Manager: return static_cast<Manager*>(object)->shared_from_this();
    case EFacet::ToolStack: return static_cast<ToolStack*>(object)->shared_from_this();
    }
    return nullptr;
}

// The first facet makes the owner, the second one joins it.
struct FacetCase {
    EFacet adoptingFacet;
    EFacet sharingFacet;
};

class SharedObjectFacetTest : public ::testing::TestWithParam<FacetCase> {};

TEST_P(SharedObjectFacetTest, EveryFacetSharesOneCountAndOneDeletion)
{
    int deletions = 0;
    auto* object = new CommandsController(&deletions);

    std::shared_ptr<void> adopted = ownerThrough(object, GetParam().adoptingFacet);
    EXPECT_EQ(adopted.use_count(), 1);
    std::shared_ptr<void> shared = ownerThrough(object, GetParam().sharingFacet);
    EXPECT_EQ(adopted.use_count(), 2);
    // Facets are separate base subobjects and can have different addresses, so ownership is
    // compared instead of the pointer values.
    EXPECT_FALSE(adopted.owner_before(shared) || shared.owner_before(adopted));

    adopted.reset();
    EXPECT_EQ(deletions, 0);
    shared.reset();
    EXPECT_EQ(deletions, 1);
}

// The first three pairs go round in a ring, so each facet adopts once and joins once in them. The
// last pair asks the same facet twice.
INSTANTIATE_TEST_SUITE_P(FacetPairs, SharedObjectFacetTest,
                         ::testing::Values(FacetCase{EFacet::ViewController, EFacet::Manager},
                                           FacetCase{EFacet::Manager, EFacet::ToolStack},
                                           FacetCase{EFacet::ToolStack, EFacet::ViewController},
                                           FacetCase{EFacet::Manager, EFacet::Manager}));

TEST(SharedObjectTest, InterfacePointerNeedsAnOwnerAndDoesNotAdopt)
{
    int deletions = 0;
    auto* object = new CommandsController(&deletions);
    Manager* manager = object;

    // The failed request must leave the object unowned, so that the plain request further down can
    // still adopt it.
    EXPECT_THROW(manager->shared_from_this_as<IStateObserver>(), std::bad_weak_ptr);
    EXPECT_TRUE(manager->weak_from_this().expired());

    std::shared_ptr<Manager> owner = manager->shared_from_this();
    std::shared_ptr<IStateObserver> observer = manager->shared_from_this_as<IStateObserver>();
    ASSERT_NE(observer, nullptr);
    EXPECT_EQ(observer->answer(), 42);
    EXPECT_EQ(owner.use_count(), 2);

    observer.reset();
    owner.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(SharedObjectTest, MissingInterfaceGivesEmptyAndKeepsTheCount)
{
    int deletions = 0;
    std::shared_ptr<Command> owner = (new Command(&deletions))->shared_from_this();
    // With an owner present, a type the object lacks gives an empty pointer, not the exception
    // that an unowned object raises.
    EXPECT_EQ(owner->shared_from_this_as<IUnrelated>(), nullptr);
    EXPECT_EQ(owner.use_count(), 1);
}

// Remembering an object weakly must not make the caller its accidental owner:
// an adopting request whose result is dropped would delete the object.
TEST(SharedObjectTest, WeakReferenceNeverAdopts)
{
    int deletions = 0;
    auto* command = new Command(&deletions);
    // An expired weak pointer stays expired, so `early` cannot follow the owner made later. It has
    // to be requested again, as `later` is.
    const std::weak_ptr<Command> early = command->weak_from_this();
    EXPECT_TRUE(early.expired());
    EXPECT_EQ(deletions, 0);
    EXPECT_THROW(command->shared_from_this_as<Command>(), std::bad_weak_ptr);

    std::shared_ptr<Command> owner(command);
    const std::weak_ptr<Command> later = command->weak_from_this();
    const std::weak_ptr<const Command> constLater = static_cast<const Command*>(command)->weak_from_this();
    EXPECT_EQ(later.lock(), owner);
    EXPECT_EQ(constLater.lock(), owner);
    EXPECT_EQ(owner.use_count(), 1);
}

TEST(SharedObjectTest, WeakPointerExpiresWithTheLastOwner)
{
    int deletions = 0;
    std::shared_ptr<Command> owner = (new Command(&deletions))->shared_from_this();
    const std::weak_ptr<Command> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weak.lock(), nullptr);
    EXPECT_EQ(deletions, 1);
}

// During its destruction an object is never adopted a second time.
TEST(SharedObjectTest, RequestDuringDestructionIsRefused)
{
    // The temporary returned by the request below is the sole owner, so its `reset()` runs the
    // destructor within that statement and both flags are set before they are read.
    bool sharedWasEmpty = false;
    bool asThrew = false;
    (new SelfProbe(&sharedWasEmpty, &asThrew))->shared_from_this().reset();
    EXPECT_TRUE(sharedWasEmpty);
    EXPECT_TRUE(asThrew);
}

} // namespace
