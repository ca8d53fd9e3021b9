#pragma once

#include "FileSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace Kvl::Utilities::TestSupport {

using Kvl::TestSupport::ReadFile;
using Kvl::TestSupport::WriteFile;

// Makes the current directory a throw-away folder for the test's lifetime,
// so that a mistake aimed at "the current directory" can only hit the sandbox.
class CurrentDirectorySandbox {
public:
    CurrentDirectorySandbox() : m_previous(QDir::currentPath())
    {
        EXPECT_TRUE(m_root.isValid());
        EXPECT_TRUE(QDir::setCurrent(m_root.path()));
        EXPECT_TRUE(WriteFile(Marker(), "keep"));
    }
    ~CurrentDirectorySandbox() { QDir::setCurrent(m_previous); }
    QString Path() const { return m_root.path(); }
    QString Marker() const { return m_root.filePath(QStringLiteral("marker.txt")); }

private:
    QString m_previous;
    QTemporaryDir m_root;
};

} // namespace Kvl::Utilities::TestSupport
