/*
 * Runs the work directly if there is no window or the caller is off the UI thread. Otherwise a
 * worker does it while a local event loop keeps the window responsive.
 */
#include "tvRunWithProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <thread>

void tvRunWithProgressVoid(int stageCount, const int* weights,
                           const std::function<void(tvMultiProgressIndicator&)>& work) {
    tvMultiProgressIndicator indicator(stageCount, weights);
    tvProgressDialogModel* dialog = tvCurrentProgressDialog();
    const bool onUiThread = qApp && QThread::currentThread() == qApp->thread();
    if (!dialog || !dialog->View() || !onUiThread) {
        work(indicator);
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(indicator);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: delivered only once the loop runs, however early the work ends.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // Joined before failure is read, and before the locals the worker refers to go away.
    worker.join();
    if (failure) std::rethrow_exception(failure);
}
