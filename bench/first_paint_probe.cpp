// Loaded into a Qt program with LD_PRELOAD, ends the program (exit status 0)
// as soon as an item view has painted a page of rows: what a benchmark timing
// the program from its start to its exit measures is its first page. The same
// probe ends both the product and its plain counterpart, so both pay the same.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

class FirstPagePainted : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || done_)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (view && view->viewport() == watched && view->model() && view->model()->rowCount() > 0) {
            done_ = true;
            // After this paint event, when the window's contents are flushed.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                ::_exit(0);
            });
        }
        return false;
    }

  private:
    bool done_ = false;
};

void watchPaints() {
    QCoreApplication::instance()->installEventFilter(new FirstPagePainted);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchPaints)
