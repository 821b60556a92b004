// CTaskCommandList "Список предъявления проб и команд": the test sequence,
// with trials added in bulk at random intervals, single commands inserted,
// labels and intervals changed, selected commands shuffled, copied, pasted
// and deleted.
#pragma once

#include "editor/list_edit_page.h"
#include "protocol/protocol.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vokarin {

class SequenceStripWidget;

class CTaskCommandList : public ListEditPage {
    Q_OBJECT
  public:
    using SeedSource = std::function<uint32_t()>;

    explicit CTaskCommandList(CEditTaskParam& sheet);

    void activate() override;
    bool leave() override { return true; }

    // The generator's seed for Add and Shuffle: the current time in whole
    // seconds unless replaced.
    void setSeedSource(SeedSource source) { seed_ = std::move(source); }

    QPushButton* button(int index) const { return buttons_[index]; }
    enum Button {
        AddButton,
        ChangeButton,
        ShuffleButton,
        ShowPictureButton,
        SetBackgroundButton,
        WaitButton,
        PauseButton,
        CopyButton,
        PasteButton,
        DeleteButton,
        kButtonCount
    };
    const std::vector<Command>& clipboard() const { return clipboard_; }
    SequenceStripWidget* strip() const { return strip_; }

    void addTrials();
    void changeSelected();
    void shuffleSelected();
    void insertShowPicture();
    void insertSetBackground();
    void insertWait();
    void insertPause();
    void copySelected();
    void paste();
    void deleteSelected();

  protected:
    void updateButtons() override;

  private:
    // The first selected row, or the end of the sequence.
    int insertionPosition() const;
    void insertOne(const Command& command);
    void changed();

    std::vector<int> numbers_; // running trial numbers, column 0
    std::vector<Command> clipboard_;
    SeedSource seed_;
    QPushButton* buttons_[kButtonCount] = {};
    SequenceStripWidget* strip_;
};

} // namespace vokarin
