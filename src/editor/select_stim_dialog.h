// CSelectStim "Выбор стимула": one stimulus of the kinds `offered` accepts; a
// double click chooses like OK.
#pragma once

#include "protocol/protocol.h"

#include <QDialog>
#include <vector>

class QListWidget;

namespace vokarin {

class CSelectStim : public QDialog {
    Q_OBJECT
  public:
    CSelectStim(const Protocol& protocol, bool (*offered)(StimulusKind), QWidget* parent = nullptr);

    // The chosen stimulus's index in the protocol, -1 for none.
    int chosen() const { return chosen_; }
    QListWidget* list() const { return list_; }

    void accept() override;

  private:
    std::vector<int> indexes_; // protocol index of each list entry
    int chosen_ = -1;
    QListWidget* list_;
};

} // namespace vokarin
