// The three meta types registered at library load travel through queued,
// string-based connections.
#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>

#include <optional>

using Hwx::float3;
using Hwx::Objects::ADevMatrix;
using Hwx::Objects::XLine;

class MetaTypeSender : public QObject {
    Q_OBJECT
signals:
    void matrixChanged(Hwx::Objects::ADevMatrix matrix);
    void offsetChanged(Hwx::float3 offset);
    void axisChanged(Hwx::Objects::XLine<float> axis);
};

class MetaTypeReceiver : public QObject {
    Q_OBJECT
public:
    std::optional<ADevMatrix> matrix;
    std::optional<float3> offset;
    std::optional<XLine<float>> axis;

public slots:
    void OnMatrixChanged(Hwx::Objects::ADevMatrix value) { matrix = value; }
    void OnOffsetChanged(Hwx::float3 value) { offset = value; }
    void OnAxisChanged(Hwx::Objects::XLine<float> value) { axis = value; }
};

TEST(MetaTypeTest, TypesAreRegisteredByName)
{
    EXPECT_EQ(QMetaType::type("Hwx::Objects::ADevMatrix"), qMetaTypeId<ADevMatrix>());
    EXPECT_EQ(QMetaType::type("Hwx::float3"), qMetaTypeId<float3>());
    EXPECT_EQ(QMetaType::type("Hwx::Objects::XLine<float>"), qMetaTypeId<XLine<float>>());
}

TEST(MetaTypeTest, QueuedStringConnectionsDeliverEqualValues)
{
    MetaTypeSender sender;
    MetaTypeReceiver receiver;
    ASSERT_TRUE(QObject::connect(&sender, SIGNAL(matrixChanged(Hwx::Objects::ADevMatrix)), &receiver,
                                 SLOT(OnMatrixChanged(Hwx::Objects::ADevMatrix)), Qt::QueuedConnection));
    ASSERT_TRUE(QObject::connect(&sender, SIGNAL(offsetChanged(Hwx::float3)), &receiver,
                                 SLOT(OnOffsetChanged(Hwx::float3)), Qt::QueuedConnection));
    ASSERT_TRUE(QObject::connect(&sender, SIGNAL(axisChanged(Hwx::Objects::XLine<float>)), &receiver,
                                 SLOT(OnAxisChanged(Hwx::Objects::XLine<float>)), Qt::QueuedConnection));

    const ADevMatrix matrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const float3 offset(1.5f, -2.5f, 3.25f);
    const XLine<float> axis({1, 2, 3}, {0, 0, 1});
    emit sender.matrixChanged(matrix);
    emit sender.offsetChanged(offset);
    emit sender.axisChanged(axis);

    // Queued: nothing arrives before the event loop delivers the posted calls.
    EXPECT_FALSE(receiver.matrix.has_value());
    QCoreApplication::sendPostedEvents();

    ASSERT_TRUE(receiver.matrix.has_value());
    ASSERT_TRUE(receiver.offset.has_value());
    ASSERT_TRUE(receiver.axis.has_value());
    EXPECT_EQ(*receiver.matrix, matrix);
    EXPECT_EQ(*receiver.offset, offset);
    EXPECT_EQ(*receiver.axis, axis);
}

#include "MetaTypeTest.moc"
