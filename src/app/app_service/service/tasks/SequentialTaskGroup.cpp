/*
 * Holds the tasks of one job in the order they were added, under a random id. The task manager
 * runs the first member, removes it once it has finished and asks for the first again, until none
 * is left or one is cancelled or fails. AddTask takes the weak pointer from the group's own
 * QSharedPointer, so without one the task would get a null group.
 */
#include "SequentialTaskGroup.h"

#include "ITask.h"

#include <QList>
#include <QUuid>

namespace Kvl::Services {

class SequentialTaskGroupPrivate {
public:
    virtual ~SequentialTaskGroupPrivate() = default;

    QList<QSharedPointer<ITask>> tasks;
    QString id = QUuid::createUuid().toString();
};

SequentialTaskGroup::SequentialTaskGroup() : SequentialTaskGroup(*new SequentialTaskGroupPrivate) {}

SequentialTaskGroup::SequentialTaskGroup(SequentialTaskGroupPrivate& d) : QObject(nullptr), d_ptr(&d) {}

SequentialTaskGroup::~SequentialTaskGroup()
{
    delete d_ptr;
}

void SequentialTaskGroup::AddTask(QSharedPointer<ITask> task)
{
    if (!task)
        return;
    // Shares the count of the owning QSharedPointer, so it turns null with it.
    task->SetGroup(sharedFromThis().toWeakRef());
    d_ptr->tasks.append(task);
}

int SequentialTaskGroup::Count() const
{
    return d_ptr->tasks.size();
}

QList<QSharedPointer<ITask>> SequentialTaskGroup::Tasks() const
{
    return d_ptr->tasks;
}

const QString& SequentialTaskGroup::Id() const
{
    return d_ptr->id;
}

QSharedPointer<ITask> SequentialTaskGroup::GetFirst() const
{
    return d_ptr->tasks.isEmpty() ? QSharedPointer<ITask>() : d_ptr->tasks.first();
}

void SequentialTaskGroup::RemoveTask(QSharedPointer<ITask> task)
{
    // Compares addresses and stops at the first match, so a task added twice keeps its second
    // entry; an absent task changes nothing.
    for (int i = 0; i < d_ptr->tasks.size(); ++i) {
        if (d_ptr->tasks.at(i).data() == task.data()) {
            d_ptr->tasks.removeAt(i);
            return;
        }
    }
}

} // namespace Kvl::Services
