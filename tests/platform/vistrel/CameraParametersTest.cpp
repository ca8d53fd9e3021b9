/*
 * Pins down the camera parameter struct as a plain value: its defaults, the order of its first
 * four members in memory, exact comparison and transport through a queued Qt signal. Sample()
 * supplies one filled value that the layout, equality and signal tests share. The vector
 * arithmetic is checked separately with numbers that come out exact. The signal test needs a
 * running QCoreApplication, since the value arrives only when events are processed.
 */
#include <Vistrel/CameraParameters.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Every member differs from its default, so one that is lost in a copy or left out of a comparison
// shows up.
Vistrel::CameraParameters Sample()
{
    Vistrel::CameraParameters p;
    p.eye = Vistrel::Vector3(1, -20, 3);
    p.target = Vistrel::Vector3(0.5, 0.25, -1);
    p.up = Vistrel::Vector3(0, 0, 1);
    p.pivot = Vistrel::Vector3(2, 2, 2);
    p.fieldOfView = 0.5;
    p.perspective = false;
    p.orthoHeight = 42;
    p.nearPlane = 0.1;
    p.farPlane = 900;
    return p;
}

TEST(CameraParameters, DefaultsAreAPerspectiveOfFortyDegreesWithPlanesLeftToTheController)
{
    const Vistrel::CameraParameters p;
    EXPECT_EQ(p.eye, Vistrel::Vector3());
    EXPECT_EQ(p.target, Vistrel::Vector3());
    EXPECT_EQ(p.up, Vistrel::Vector3());
    EXPECT_EQ(p.pivot, Vistrel::Vector3());
    // The angle is held in radians: 40 degrees are about 0.698132.
    EXPECT_NEAR(p.fieldOfView, 40.0 * M_PI / 180.0, 1e-7);
    EXPECT_TRUE(p.perspective);
    EXPECT_EQ(p.orthoHeight, 0.0);
    EXPECT_EQ(p.nearPlane, 0.0);
    EXPECT_EQ(p.farPlane, 0.0);
}

TEST(CameraParameters, MembersAreEyeTargetUpPivotInThatOrder)
{
    const Vistrel::CameraParameters p = Sample();
    // Reads the start of the struct as an array of four vectors. Reordering the members or putting
    // another one between them breaks this view.
    const auto* first = reinterpret_cast<const Vistrel::Vector3*>(&p);
    EXPECT_EQ(first[0], p.eye);
    EXPECT_EQ(first[1], p.target);
    EXPECT_EQ(first[2], p.up);
    EXPECT_EQ(first[3], p.pivot);
}

TEST(CameraParameters, EqualityIsExactInEveryMember)
{
    // One change for each member, several of them tiny. nextafter moves eye.x by the smallest
    // representable step, and 1e-12 added to 0.25 would vanish in single precision, so a
    // comparison with a tolerance fails here.
    const std::vector<std::function<void(Vistrel::CameraParameters&)>> changes = {
        [](Vistrel::CameraParameters& p) { p.eye.x = std::nextafter(p.eye.x, 1e9); },
        [](Vistrel::CameraParameters& p) { p.target.y += 1e-12; },
        [](Vistrel::CameraParameters& p) { p.up.z = -1; },
        [](Vistrel::CameraParameters& p) { p.pivot.x = 0; },
        [](Vistrel::CameraParameters& p) { p.fieldOfView += 1e-9; },
        [](Vistrel::CameraParameters& p) { p.perspective = true; },
        [](Vistrel::CameraParameters& p) { p.orthoHeight = 41; },
        [](Vistrel::CameraParameters& p) { p.nearPlane = 0; },
        [](Vistrel::CameraParameters& p) { p.farPlane = 901; },
    };
    const Vistrel::CameraParameters base = Sample();
    EXPECT_TRUE(base == Sample());
    EXPECT_FALSE(base != Sample());
    for (size_t i = 0; i < changes.size(); ++i) {
        // A fresh sample in each round keeps the difference to a single member.
        Vistrel::CameraParameters changed = Sample();
        changes[i](changed);
        EXPECT_FALSE(base == changed) << "change " << i;
        EXPECT_TRUE(base != changed) << "change " << i;
    }
}

// The length of (1, 2, 2) is the root of 1 + 4 + 4, exactly 3, which permits exact comparison. A
// zero vector normalises to itself instead of dividing by zero.
TEST(CameraParametersVector, ArithmeticAndNormalising)
{
    const Vistrel::Vector3 a(1, 2, 2);
    EXPECT_EQ(a.length(), 3.0);
    EXPECT_EQ(a.normalized(), Vistrel::Vector3(1.0 / 3, 2.0 / 3, 2.0 / 3));
    EXPECT_EQ(Vistrel::Vector3().normalized(), Vistrel::Vector3());
    EXPECT_EQ(a.cross(Vistrel::Vector3(0, 0, 1)), Vistrel::Vector3(2, -1, 0));
    EXPECT_EQ(a.dot(a), 9.0);
}

// The moc file included at the end supplies the code of this signal.
class Sender : public QObject {
    Q_OBJECT
signals:
    void parametersChanged(const Vistrel::CameraParameters& parameters);
};

TEST(CameraParameters, TravelsThroughAQueuedSignalByItsRegisteredName)
{
    // The lookup by name has to come before qMetaTypeId, which registers the type itself when
    // needed and would hide a missing registration.
    const int byName = QMetaType::type("Vistrel::CameraParameters");
    ASSERT_NE(byName, int(QMetaType::UnknownType));
    EXPECT_EQ(byName, qMetaTypeId<Vistrel::CameraParameters>());

    Sender sender;
    std::vector<Vistrel::CameraParameters> received;
    // Declared after the vector, so it is destroyed first and ends the connection while the vector
    // still exists.
    QObject receiver;
    QObject::connect(
        &sender, &Sender::parametersChanged, &receiver,
        [&received](const Vistrel::CameraParameters& p) { received.push_back(p); }, Qt::QueuedConnection);
    Vistrel::CameraParameters sent = Sample();
    emit sender.parametersChanged(sent);
    sent.eye = Vistrel::Vector3(); // the queued copy is independent of the sender's value
    EXPECT_TRUE(received.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front(), Sample());
}

} // namespace

#include "CameraParametersTest.moc"
