// The stimulus page's authoring buttons: "Добавить новый звук..." and
// "Изменить звук..." open the tone dialog, "Изменить текстовые стимулы" the
// text stimuli editor; afterwards the page shows the changed stimuli.
#pragma once

namespace vokarin {

class CEditTaskParam;
class CTaskStimList;

void connectStimulusAuthoring(CTaskStimList& page, CEditTaskParam& sheet);

} // namespace vokarin
