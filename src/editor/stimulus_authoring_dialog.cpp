/*
 * Connects three signals of the stimulus page to the editors that answer them. Each handler
 * creates its editor on the spot, lets it work on the sheet's protocol, and calls stimuliChanged
 * only when something changed. The handlers hold references, so the sheet must live as long as the
 * page, whose destruction ends the connections.
 */
#include "editor/stimulus_authoring_dialog.h"

#include "authoring/single_audio_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/sound_stimulus.h"
#include "editor/stimulus_list.h"
#include "editor/task_stim_list_page.h"
#include "platform/message_sink.h"
#include "ui/ui_text.h"

namespace vokarin {
namespace {

SoundFolder soundFolder(const CEditTaskParam& sheet) {
    std::string path = sheet.workingFolderPath();
    // One closing slash is dropped, so "tests/a/" is handed on as "tests/a".
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return SoundFolder{path, [](const std::string& file) {
                           const QString question = uiText("Файл %1 уже существует. Заменить его?")
                                                        .arg(QString::fromLocal8Bit(file.c_str()));
                           return messageSink().show(toCp1251(question), MessageButtons::YesNo) ==
                                  MessageAnswer::Yes;
                       }};
}

} // namespace

void connectStimulusAuthoring(CTaskStimList& page, CEditTaskParam& sheet) {
    QObject::connect(&page, &CTaskStimList::addSoundRequested, &page, [&page, &sheet] {
        ToneDialogEditor editor(sheet.programFolder(), &page);
        if (addNewSound(sheet.protocol(), soundFolder(sheet), editor))
            page.stimuliChanged();
    });
    QObject::connect(&page, &CTaskStimList::editSoundRequested, &page,
                     [&page, &sheet](int stimulus) {
                         ToneDialogEditor editor(sheet.programFolder(), &page);
                         if (editSound(sheet.protocol(), stimulus, soundFolder(sheet), editor))
                             page.stimuliChanged();
                     });
    QObject::connect(&page, &CTaskStimList::editTextStimuliRequested, &page, [&page, &sheet] {
        Protocol& protocol = sheet.protocol();
        CEditTextLines editor(protocol, protocol, sheet.isNewTest(), &page);
        // addTextStimuli stands first in the || below, so it runs whatever the editor reports;
        // with the operands swapped, applied texts would short-circuit it and new items would get
        // no stimulus.
        editor.exec();
        // Applied texts change the protocol even when no stimulus was added.
        if (addTextStimuli(protocol) > 0 || editor.applied())
            page.stimuliChanged();
    });
}

} // namespace vokarin
