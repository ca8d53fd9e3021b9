#pragma once

// What the toolkit's controller and command tests share: the log their test
// doubles write into, and a way to let the main queue run dry.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace Kvl::UiToolkit::Testing {

using Log = std::vector<std::string>;

// Runs the main queue until it has been idle a moment (contexts apply there).
inline void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace Kvl::UiToolkit::Testing
