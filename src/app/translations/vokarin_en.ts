<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the user interface; the source texts are the built-in Russian ones. -->
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Vokarin</name>
    <message>
        <source>&amp;О программе Vokarin...</source>
        <translation>&amp;About Vokarin...</translation>
    </message>
    <message>
        <source>Файлбазы данных %1 не существует. Создать?</source>
        <translation>The database file %1 does not exist. Create it?</translation>
    </message>
    <message>
        <source>Файлы базы данных (*.dbf)|*.dbf|Все файлы (*.*)|*.*||</source>
        <translation>Database files (*.dbf)|*.dbf|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*||</source>
        <translation>Text files (*.txt)|*.txt|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Символические ссылки не скопированы (копируются только обычные файлы):
%1</source>
        <translation>Symbolic links were not copied (only regular files are copied):
%1</translation>
    </message>
    <message>
        <source>Не могу открыть файл %1.</source>
        <translation>Cannot open the file %1.</translation>
    </message>
    <message>
        <source>Тест был прерват пользователем
Вы хотите записать неполные данные в базу данных?</source>
        <translation>The test was interrupted by the user
Do you want to store the incomplete data in the database?</translation>
    </message>
    <message>
        <source>Протокола предъявления с указанным номером не существует %1</source>
        <translation>There is no test protocol with the number %1</translation>
    </message>
    <message>
        <source>Не могу прочитать протокол предъявления номер%1
Этого файла либо не существует, либо в нем обнаружена синтаксическая ошибка.</source>
        <translation>Cannot read the test protocol number%1
The file does not exist or a syntax error was found in it.</translation>
    </message>
    <message>
        <source>Не могу прочитать список протоколов предъявления</source>
        <translation>Cannot read the list of test protocols</translation>
    </message>
    <message>
        <source>Не могу подготовить или отобразить картинку
Эта ошибка может появляться в случае, если:
1. Нет дисплея: программа запущена вне графического сеанса (не задана переменная DISPLAY).
2. Какое то другое приложение отбирает все ресурсы компьютера (Закройте все неиспользуемые приложения)
3. Указанная видео мода не поддерживается видеоадаптером.
4. Не поддерживается формат файла какой-либо картинки</source>
        <translation>Cannot prepare or show a picture
This error may appear if:
1. There is no display: the program was started outside a graphical session (DISPLAY is not set).
2. Another application takes all the resources of the computer (close all unused applications)
3. The video mode given is not supported by the video adapter.
4. The file format of a picture is not supported</translation>
    </message>
    <message>
        <source>Не могу инициализовать звуковую систему.
Эта ошибка может появляться, если:
1. Звуковая система недоступна (звуковой сервер не запущен или устройство занято другой программой), или переменная SDL_AUDIODRIVER называет недоступную систему.
2. Некоторое приложение забирает все ресурсы компьютера (Закройте все неиспользуемые приложения).
3. Совместимая звуковая плата не установлена на Вашем компьютере.</source>
        <translation>Cannot initialise the sound system.
This error may appear if:
1. The sound system is not available (no sound server is running, or another program holds the device), or SDL_AUDIODRIVER names a sound system that is not available.
2. Another application takes all the resources of the computer (close all unused applications).
3. No compatible sound card is installed in your computer.</translation>
    </message>
    <message>
        <source>Не могу инициализовать устройства ввода (клавиатуру или мышь).
Эта ошибка может появляться, если
1. Нет дисплея, через который читаются клавиатура и мышь (не задана переменная DISPLAY), окно стимулов не получило фокус ввода, или клавиатуру или мышь захватила другая программа.
2. Некоторое приложение забирает все ресурсы компьютера (Закройте все неиспользуемые приложения).</source>
        <translation>Cannot initialise the input devices (keyboard or mouse).
This error may appear if
1. There is no display to read the keyboard and mouse through (DISPLAY is not set), the stimulus window did not get the input focus, or another program holds the keyboard or the mouse.
2. Another application takes all the resources of the computer (close all unused applications).</translation>
    </message>
    <message>
        <source>Ошибка порта синхронизации.
Эта ошибка может появляться, если
1. Указанного порта ввода-вывода или компьютеной сети  не существует.
2. Некорректно указамы параметры порта ввода-вывода или компьютеной сети.
3. Какая-либо ошибка возникла в порте ввода вывода или при передаче данных по компьтерной сети (Проверьте соединительный кабель).%1</source>
        <translation>Synchronisation port error.
This error may appear if
1. The serial port or network given does not exist.
2. The parameters of the serial port or network are wrong.
3. An error occurred in the serial port or while sending data over the network (check the cable).%1</translation>
    </message>
    <message>
        <source>Не могу прочитать файл %1
Этот файл не существует или его формат не поддерживается</source>
        <translation>Cannot read the file %1
The file does not exist or its format is not supported</translation>
    </message>
    <message>
        <source>Недостаточно памяти</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Ошибка синхронизации: Недостаточно времени для выполнения какой-либо операции. Проверьте протокол предъявленияl и увеличьте некоторые вмеренные интервалы (например, интервал после (между) пробы, интервал между стимулами или длительнось престимульного интервала).%1</source>
        <translation>Synchronisation error: not enough time for an operation. Check the test protocol and increase some of its intervals (for example the interval after (between) trials, the interval between stimuli or the length of the prestimulus interval).%1</translation>
    </message>
    <message>
        <source>Протокол сохранён, но запуск теста не успеет вовремя:</source>
        <translation>The protocol is saved, but a run of the test cannot keep to time:</translation>
    </message>
    <message>
        <source>… и ещё %1 (их все выводит vokarin-tool check).</source>
        <translation>… and %1 more (vokarin-tool check lists them all).</translation>
    </message>
    <message>
        <source>Тест '%1', проба '%2': </source>
        <translation>Test '%1', trial '%2': </translation>
    </message>
    <message>
        <source>'%1' приходится на время до начала пробы</source>
        <translation>'%1' falls due before the trial starts</translation>
    </message>
    <message>
        <source>'%1' меняет экран меньше чем через кадр после предыдущей смены</source>
        <translation>'%1' changes the screen less than a frame after the change before</translation>
    </message>
    <message>
        <source>'%1' не успевает подготовиться за кадр до показа</source>
        <translation>'%1' cannot be drawn a frame before it is shown</translation>
    </message>
    <message>
        <source>'%1' приходится на время после конца пробы и не будет выполнен</source>
        <translation>'%1' falls due after the trial ends and is never done</translation>
    </message>
    <message>
        <source>проба начинается слишком скоро после пробы № %1, чтобы успеть её подготовить</source>
        <translation>the trial starts too soon after trial no. %1 to be prepared</translation>
    </message>
    <message>
        <source>начните '%1' с %2 мс или позже.</source>
        <translation>start '%1' at %2 ms or later.</translation>
    </message>
    <message>
        <source>показывайте '%1' не меньше %2 мс.</source>
        <translation>show '%1' for %2 ms or longer.</translation>
    </message>
    <message>
        <source>сделайте пробу длиной %2 мс или больше.</source>
        <translation>make the trial %2 ms long or longer.</translation>
    </message>
    <message>
        <source>задайте пробе № %1 интервал %2 мс или больше.</source>
        <translation>give trial no. %1 an interval of %2 ms or more.</translation>
    </message>
    <message>
        <source>Сбой в пробе № %1 ('%2')</source>
        <translation>Failed in trial no. %1 ('%2')</translation>
    </message>
    <message>
        <source>, стимул '%1'</source>
        <translation>, stimulus '%1'</translation>
    </message>
    <message>
        <source>Заданный COM порт для тестового сигнала отсутствует или занят.</source>
        <translation>The COM port given for the test signal is missing or busy.</translation>
    </message>
    <message>
        <source>Начать новый тест</source>
        <translation>Start new test</translation>
    </message>
    <message>
        <source>Просмотреть базу данных</source>
        <translation>Browse the database</translation>
    </message>
    <message>
        <source>Показать список тестов</source>
        <translation>Show the test list</translation>
    </message>
    <message>
        <source>Переключиться в режим подчиненного</source>
        <translation>Switch to slave mode</translation>
    </message>
    <message>
        <source>Установить базу данных</source>
        <translation>Choose the database</translation>
    </message>
    <message>
        <source>Изменить параметры синхронизации</source>
        <translation>Change synchronisation settings</translation>
    </message>
    <message>
        <source>Изменить порт для тестового сигнала</source>
        <translation>Change the test-signal port</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>О программе Vokarin</source>
        <translation>About Vokarin</translation>
    </message>
    <message>
        <source>Vokarin Версия</source>
        <translation>Vokarin Version</translation>
    </message>
    <message>
        <source>Предъявление зрительных, слуховых и электрических стимулов с точной синхронизацией для регистрации вызванных потенциалов ЭЭГ.</source>
        <translation>Presents visual, auditory and electrical stimuli with exact synchronisation for recording EEG evoked potentials.</translation>
    </message>
    <message>
        <source>Принять</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Тест:</source>
        <translation>Test:</translation>
    </message>
    <message>
        <source>Дата:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Время:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Испытуемый:</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>Дата рождения:</source>
        <translation>Birth date:</translation>
    </message>
    <message>
        <source>Пол:</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>М</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Ж</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Заметки:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Сохранить информацию о единичных пробах</source>
        <translation>Save single-trial information</translation>
    </message>
    <message>
        <source>Полистать</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Порт для тестового сигнала синхронизации</source>
        <translation>Port for the synchronisation test signal</translation>
    </message>
    <message>
        <source>Задайте номер COM порта, с помощью которого на линиях DTR и RTS будут генерироваться тестовые импульсы.</source>
        <translation>Choose the COM port on whose DTR and RTS lines the test pulses are generated.</translation>
    </message>
    <message>
        <source>Параметры синхронизации</source>
        <translation>Synchronisation settings</translation>
    </message>
    <message>
        <source>Метод соединения и параметры порта синхронизации</source>
        <translation>Connection method and synchronisation port parameters</translation>
    </message>
    <message>
        <source>COM порт</source>
        <translation>COM port</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Четность:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>Число бит:</source>
        <translation>Data bits:</translation>
    </message>
    <message>
        <source>Число стоп бит:</source>
        <translation>Stop bits:</translation>
    </message>
    <message>
        <source>Имя:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Обновить IP</source>
        <translation>Update IP</translation>
    </message>
    <message>
        <source>Режим синхронизации:</source>
        <translation>Synchronisation mode:</translation>
    </message>
    <message>
        <source>Не посылать синхро коды (управление от Quenlo)</source>
        <translation>Send no sync codes (control from Quenlo)</translation>
    </message>
    <message>
        <source>Посылать синхронно с началом пробы</source>
        <translation>Send at the start of each trial</translation>
    </message>
    <message>
        <source>Посылать синхронно с включением первого стимула</source>
        <translation>Send at the onset of the first stimulus</translation>
    </message>
    <message>
        <source>Посылать синхронно с включением каждого стимула</source>
        <translation>Send at the onset of every stimulus</translation>
    </message>
    <message>
        <source>Коррекция синхронизации для</source>
        <translation>Synchronisation correction for</translation>
    </message>
    <message>
        <source>Зрительных стимулов (мс):</source>
        <translation>Visual stimuli (ms):</translation>
    </message>
    <message>
        <source>Слуховых стимулов (мс):</source>
        <translation>Auditory stimuli (ms):</translation>
    </message>
    <message>
        <source>Тестового сигнала (мс):</source>
        <translation>Test signal (ms):</translation>
    </message>
    <message>
        <source>Генерация сигнала синхронизации для монитора</source>
        <translation>Synchronisation signal on the monitor</translation>
    </message>
    <message>
        <source>Положение на экране:</source>
        <translation>Position on the screen:</translation>
    </message>
    <message>
        <source>Выключен</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Слева вверху</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Слева в центре</source>
        <translation>Left centre</translation>
    </message>
    <message>
        <source>Слева внизу</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Справа вверху</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Справа в центре</source>
        <translation>Right centre</translation>
    </message>
    <message>
        <source>Справа внизу</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>По центру вверху</source>
        <translation>Top centre</translation>
    </message>
    <message>
        <source>По центру внизу</source>
        <translation>Bottom centre</translation>
    </message>
    <message>
        <source>Размер:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Очень маленький</source>
        <translation>Very small</translation>
    </message>
    <message>
        <source>Маленький</source>
        <translation>Small</translation>
    </message>
    <message>
        <source>Средний</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Большой</source>
        <translation>Large</translation>
    </message>
    <message>
        <source>Очень большой</source>
        <translation>Very large</translation>
    </message>
    <message>
        <source>Тип сигнала:</source>
        <translation>Signal type:</translation>
    </message>
    <message>
        <source>Белый на черном</source>
        <translation>White on black</translation>
    </message>
    <message>
        <source>Черный на белом</source>
        <translation>Black on white</translation>
    </message>
    <message>
        <source>Горизонтальный &quot;Черный-белый&quot;</source>
        <translation>Horizontal &quot;Black-white&quot;</translation>
    </message>
    <message>
        <source>Горизонтальный &quot;Белый-черный&quot;</source>
        <translation>Horizontal &quot;White-black&quot;</translation>
    </message>
    <message>
        <source>Вертикальный &quot;Черный-белый&quot;</source>
        <translation>Vertical &quot;Black-white&quot;</translation>
    </message>
    <message>
        <source>Вертикальный &quot;Белый-черный&quot;</source>
        <translation>Vertical &quot;White-black&quot;</translation>
    </message>
    <message>
        <source>Только для первого зрительного стимула</source>
        <translation>Only for the first visual stimulus</translation>
    </message>
    <message>
        <source>Разрешение экрана в режиме подчиненного:</source>
        <translation>Screen resolution in slave mode:</translation>
    </message>
    <message>
        <source>Последний тест</source>
        <translation>Last test</translation>
    </message>
    <message>
        <source>Тест: %1. Испытуемый: %2</source>
        <translation>Test: %1. Subject: %2</translation>
    </message>
    <message>
        <source>Тест выполнен до конца.</source>
        <translation>The test ran to its end.</translation>
    </message>
    <message>
        <source>Тест прерван оператором.</source>
        <translation>The test was stopped by the operator.</translation>
    </message>
    <message>
        <source>Тест не выполнен (результат %1): %2</source>
        <translation>The test did not run (result %1): %2</translation>
    </message>
    <message>
        <source>Записан как запись %1 в %2</source>
        <translation>Stored as record %1 of %2</translation>
    </message>
    <message>
        <source>Не записан в %1</source>
        <translation>Not stored in %1</translation>
    </message>
    <message>
        <source>Сохранён как запись %1 в %2, журнал событий: %3</source>
        <translation>Kept as record %1 of %2, event log: %3</translation>
    </message>
    <message>
        <source>Не сохранён и в %1</source>
        <translation>Not kept in %1 either</translation>
    </message>
    <message>
        <source>Не записан: оператор не сохранил прерванный тест</source>
        <translation>Not stored: the operator did not keep the stopped test</translation>
    </message>
    <message>
        <source>Не записан: нет правил обработки ответов</source>
        <translation>Not stored: the test has no response rules</translation>
    </message>
    <message>
        <source>Журнал событий: %1</source>
        <translation>Event log: %1</translation>
    </message>
    <message>
        <source>Журнал событий не записан: %1</source>
        <translation>Event log not written: %1</translation>
    </message>
    <message>
        <source>Хронометраж: событий %1, запаздывание медиана %2 мкс, p99 %3 мкс, макс. %4 мкс; поздних кадров %5; период кадров %6 мкс (%7); кодов %8</source>
        <translation>Timing: %1 events, lateness median %2 µs, p99 %3 µs, max %4 µs; %5 late flips; refresh %6 µs (%7); %8 codes</translation>
    </message>
    <message>
        <source>Хронометраж не защищён: %1</source>
        <translation>Timing not protected: %1</translation>
    </message>
    <message>
        <source>по кадровой развёртке</source>
        <translation>locked to the refresh</translation>
    </message>
    <message>
        <source>без кадровой развёртки</source>
        <translation>not locked to the refresh</translation>
    </message>
    <message>
        <source>Не записан</source>
        <translation>Not stored</translation>
    </message>
    <message>
        <source>%1: верно %2 из %3, среднее время реакции %4 мс</source>
        <translation>%1: %2 correct of %3, mean reaction time %4 ms</translation>
    </message>
    <message>
        <source>Результаты теста не записаны в базу данных %1:
%2</source>
        <translation>The results of the test were not stored in the database %1:
%2</translation>
    </message>
    <message>
        <source>Они сохранены как запись %1 в %2, журнал событий: %3.
Перенесите их в базу данных командой: vokarin-tool db-recover %4</source>
        <translation>They were kept as record %1 of %2, event log: %3.
Move them into the database with: vokarin-tool db-recover %4</translation>
    </message>
    <message>
        <source>Сохранить их в %1 тоже не удалось:
%2</source>
        <translation>They could not be kept in %1 either:
%2</translation>
    </message>
    <message>
        <source>Файл %1 не является таблицей базы данных тестов и не может быть выбран.
%2</source>
        <translation>The file %1 is not a table of test runs and cannot be chosen.
%2</translation>
    </message>
    <message>
        <source>Недостаточно памяти.</source>
        <translation>Not enough memory.</translation>
    </message>
    <message>
        <source>Неожиданный формат файла.</source>
        <translation>Unexpected file format.</translation>
    </message>
    <message>
        <source>Файлы протоколов предъявления (*.pro)|*.pro|Все файлы (*.*)|*.*||</source>
        <translation>Test protocol files (*.pro)|*.pro|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Синтаксическая ошибка в строке %1!</source>
        <translation>Syntax error in line %1!</translation>
    </message>
    <message>
        <source>Некоррекстный параметр %1 в строке %2!</source>
        <translation>Incorrect parameter %1 in line %2!</translation>
    </message>
    <message>
        <source>Идентификатор стимула в строке %1 уже существует!</source>
        <translation>The stimulus identifier in line %1 already exists!</translation>
    </message>
    <message>
        <source>Идентификатор пробы в строке %1 уже существует!</source>
        <translation>The trial identifier in line %1 already exists!</translation>
    </message>
    <message>
        <source>Слишком много стимулов в пробе (строка %1)!</source>
        <translation>Too many stimuli in the trial (line %1)!</translation>
    </message>
    <message>
        <source>Идентификатор стимула в строке %1 отсутствует в списке стимулов!</source>
        <translation>The stimulus identifier in line %1 is not in the list of stimuli!</translation>
    </message>
    <message>
        <source>Идентификатор пробы в строке %1 отсутствует в списке проб!</source>
        <translation>The trial identifier in line %1 is not in the list of trials!</translation>
    </message>
    <message>
        <source>Слишком много меток ппроб для обработки ответной реакции в строке %1!</source>
        <translation>Too many trial labels for response processing in line %1!</translation>
    </message>
    <message>
        <source>Не определены метки проб для обработки ответной реакции в строке %1!</source>
        <translation>No trial labels for response processing are given in line %1!</translation>
    </message>
    <message>
        <source>Изменение параметров протокола предъявления</source>
        <translation>Change of the test protocol parameters</translation>
    </message>
    <message>
        <source>%1 процентов от ширины экрана</source>
        <translation>%1 percent of the screen width</translation>
    </message>
    <message>
        <source>-10 дБ</source>
        <translation>-10 dB</translation>
    </message>
    <message>
        <source>-20 дБ</source>
        <translation>-20 dB</translation>
    </message>
    <message>
        <source>-30 дБ</source>
        <translation>-30 dB</translation>
    </message>
    <message>
        <source>-40 дБ</source>
        <translation>-40 dB</translation>
    </message>
    <message>
        <source>-50 дБ</source>
        <translation>-50 dB</translation>
    </message>
    <message>
        <source>-60 дБ</source>
        <translation>-60 dB</translation>
    </message>
    <message>
        <source>C-щелчек</source>
        <translation>C-click</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>R-щелчек</source>
        <translation>R-click</translation>
    </message>
    <message>
        <source>Белый</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Бордовый</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>В центре</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Введите имя файла.</source>
        <translation>Enter a file name.</translation>
    </message>
    <message>
        <source>Введите целое число от 0 до 32767.</source>
        <translation>Enter a whole number from 0 to 32767.</translation>
    </message>
    <message>
        <source>Вертикальное расположение:</source>
        <translation>Vertical alignment:</translation>
    </message>
    <message>
        <source>Верхняя граница (%):</source>
        <translation>Top edge (%):</translation>
    </message>
    <message>
        <source>Выкл</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Высота (%):</source>
        <translation>Height (%):</translation>
    </message>
    <message>
        <source>Голубой</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>Горизонтальное расположение:</source>
        <translation>Horizontal alignment:</translation>
    </message>
    <message>
        <source>Громкость</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Длительность (мс)</source>
        <translation>Duration (ms)</translation>
    </message>
    <message>
        <source>Добавить из...</source>
        <translation>Add from...</translation>
    </message>
    <message>
        <source>Другой</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Желтый</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Заменить из...</source>
        <translation>Replace from...</translation>
    </message>
    <message>
        <source>Звуковой сигнал</source>
        <translation>Sound signal</translation>
    </message>
    <message>
        <source>Зеленый</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Изменить атрибуты</source>
        <translation>Change attributes</translation>
    </message>
    <message>
        <source>Изменить расположение</source>
        <translation>Change placement</translation>
    </message>
    <message>
        <source>Изменить текст</source>
        <translation>Change text</translation>
    </message>
    <message>
        <source>Изменить шрифт</source>
        <translation>Change font</translation>
    </message>
    <message>
        <source>Имя стимула:</source>
        <translation>Stimulus name:</translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Имя файла не должно содержать папку.</source>
        <translation>The file name must not contain a folder.</translation>
    </message>
    <message>
        <source>Красный</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Лайм</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Левая граница (%):</source>
        <translation>Left edge (%):</translation>
    </message>
    <message>
        <source>Левый канал</source>
        <translation>Left channel</translation>
    </message>
    <message>
        <source>Меандр</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Морской волны</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Общая длительность (мс)</source>
        <translation>Total duration (ms)</translation>
    </message>
    <message>
        <source>Оливковый</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Параметры звука</source>
        <translation>Sound parameters</translation>
    </message>
    <message>
        <source>Параметры расположения текста</source>
        <translation>Text placement</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Правый канал</source>
        <translation>Right channel</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Проиграть</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Разрешить добавление строк</source>
        <translation>Allow adding rows</translation>
    </message>
    <message>
        <source>Сверху</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Сегмент</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>Серебристый</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Серый</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Синий</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Синус</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Слева</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Снизу</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Сохранить в...</source>
        <translation>Save to...</translation>
    </message>
    <message>
        <source>Спад (мс)</source>
        <translation>Fall (ms)</translation>
    </message>
    <message>
        <source>Справа</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Темно-синий</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>The file %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>Фиолетовый</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Фронт (мс)</source>
        <translation>Rise (ms)</translation>
    </message>
    <message>
        <source>Фуксия</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Частота (Гц)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Черный</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Ширина (%):</source>
        <translation>Width (%):</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Шум</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Изменение параметров текстовых стимулов</source>
        <translation>Text stimuli parameters</translation>
    </message>
    <message>
        <source>Линия 1</source>
        <translation>Line 1</translation>
    </message>
    <message>
        <source>Линия 2</source>
        <translation>Line 2</translation>
    </message>
    <message>
        <source>Линия 3</source>
        <translation>Line 3</translation>
    </message>
    <message>
        <source>Линия 4</source>
        <translation>Line 4</translation>
    </message>
    <message>
        <source>Линия 5</source>
        <translation>Line 5</translation>
    </message>
    <message>
        <source>Линия 6</source>
        <translation>Line 6</translation>
    </message>
    <message>
        <source>Линия 7</source>
        <translation>Line 7</translation>
    </message>
    <message>
        <source>Линия 8</source>
        <translation>Line 8</translation>
    </message>
    <message>
        <source>Свойства теста</source>
        <translation>Test properties</translation>
    </message>
    <message>
        <source>Список стимулов</source>
        <translation>Stimulus list</translation>
    </message>
    <message>
        <source>Список проб</source>
        <translation>Trial list</translation>
    </message>
    <message>
        <source>Список предъявления проб и команд</source>
        <translation>Sequence of trials and commands</translation>
    </message>
    <message>
        <source>Обработка ответной реакции</source>
        <translation>Response processing</translation>
    </message>
    <message>
        <source>Имя теста:</source>
        <translation>Test name:</translation>
    </message>
    <message>
        <source>Рабочая папка:</source>
        <translation>Working folder:</translation>
    </message>
    <message>
        <source>Имя файла протокола предъявления:</source>
        <translation>Protocol file name:</translation>
    </message>
    <message>
        <source>Разрешение экрана:</source>
        <translation>Screen resolution:</translation>
    </message>
    <message>
        <source>Обработка картинок:</source>
        <translation>Pictures:</translation>
    </message>
    <message>
        <source>Цвет фона:</source>
        <translation>Background colour:</translation>
    </message>
    <message>
        <source>Вывести в левом-верхнем</source>
        <translation>Show at the top left</translation>
    </message>
    <message>
        <source>Вывести в центре</source>
        <translation>Show in the centre</translation>
    </message>
    <message>
        <source>Растянуть на весь экран</source>
        <translation>Stretch to the whole screen</translation>
    </message>
    <message>
        <source>Выбор цвета</source>
        <translation>Colour choice</translation>
    </message>
    <message>
        <source>Пожалуйста введите имя теста!</source>
        <translation>Please enter the test name!</translation>
    </message>
    <message>
        <source>Пожалуйста введите имя файла протокола предъявления!</source>
        <translation>Please enter the protocol file name!</translation>
    </message>
    <message>
        <source>Пожалуйста введите имя рабочей папки!</source>
        <translation>Please enter the working folder name!</translation>
    </message>
    <message>
        <source>Папка с заданным именем уже существует. Перезаписать?</source>
        <translation>A folder of that name exists already. Overwrite?</translation>
    </message>
    <message>
        <source>Вы хотите сохранить изменения?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Изменить текстовые стимулы</source>
        <translation>Change text stimuli</translation>
    </message>
    <message>
        <source>Добавить импульс</source>
        <translation>Add impulse</translation>
    </message>
    <message>
        <source>Добавить из файла...</source>
        <translation>Add from file...</translation>
    </message>
    <message>
        <source>Добавить новый звук...</source>
        <translation>Add new sound...</translation>
    </message>
    <message>
        <source>Изменить звук...</source>
        <translation>Change sound...</translation>
    </message>
    <message>
        <source>Проиграть звук...</source>
        <translation>Play sound...</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Файлы звуков (*.wav)|*.wav|Файлы картинок (*.bmp)|*.bmp|Все файлы (*.*)|*.*||</source>
        <translation>Sound files (*.wav)|*.wav|Picture files (*.bmp)|*.bmp|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Имя файла:
Длина: %d мс
Каналов: %d
Частота оцифровки: %d Гц
Число бит: %d</source>
        <translation>File name:
Length: %d ms
Channels: %d
Sampling rate: %d Hz
Bits: %d</translation>
    </message>
    <message>
        <source>Некоторые идентификаторы стимулов и проб, а также список текстов были скорректированы!
Пожалуйста, проверьте протокол предъявления снова.</source>
        <translation>Some identifiers of stimuli and trials, or the list of texts, were corrected!
Please check the test protocol again.</translation>
    </message>
    <message>
        <source>Нажмите любую кнопку для продолжения...</source>
        <translation>Press any key to continue...</translation>
    </message>
    <message>
        <source>Файл %1: %2</source>
        <translation>File %1: %2</translation>
    </message>
    <message>
        <source> (системная ошибка %1)</source>
        <translation> (system error %1)</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>неверный путь</source>
        <translation>bad path</translation>
    </message>
    <message>
        <source>слишком много открытых файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>доступ запрещен</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>недопустимый файл</source>
        <translation>invalid file</translation>
    </message>
    <message>
        <source>ошибка позиционирования</source>
        <translation>seek error</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>файл заблокирован</source>
        <translation>the file is locked</translation>
    </message>
    <message>
        <source>диск переполнен</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>неожиданный конец файла</source>
        <translation>unexpected end of file</translation>
    </message>
    <message>
        <source>Добавить пробы</source>
        <translation>Add trials</translation>
    </message>
    <message>
        <source>Выбрать все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Убрать все</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Минимальный интервал после пробы (мс):</source>
        <translation>Minimum interval after the trial (ms):</translation>
    </message>
    <message>
        <source>Максимальный интервал после пробы (мс):</source>
        <translation>Maximum interval after the trial (ms):</translation>
    </message>
    <message>
        <source>Метка:</source>
        <translation>Label:</translation>
    </message>
    <message>
        <source>Число добавляемых проб:</source>
        <translation>Number of trials to add:</translation>
    </message>
    <message>
        <source>Изменения метокпроб и интервалов после пробы</source>
        <translation>Change of trial labels and intervals after the trial</translation>
    </message>
    <message>
        <source>Метка пробы:</source>
        <translation>Trial label:</translation>
    </message>
    <message>
        <source>Интервал после пробы (мс):</source>
        <translation>Interval after the trial (ms):</translation>
    </message>
    <message>
        <source>Задайте (измените) параметры пробы</source>
        <translation>Set (change) the trial parameters</translation>
    </message>
    <message>
        <source>Длительность пробы (мс):</source>
        <translation>Trial duration (ms):</translation>
    </message>
    <message>
        <source>Стимул</source>
        <translation>Stimulus</translation>
    </message>
    <message>
        <source>Начало (мс)</source>
        <translation>Start (ms)</translation>
    </message>
    <message>
        <source>Имя пробы:</source>
        <translation>Trial name:</translation>
    </message>
    <message>
        <source>Подождать</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>Интервал (мс):</source>
        <translation>Interval (ms):</translation>
    </message>
    <message>
        <source>Введите целое число от 0 до 2147483647 в поле «%1».</source>
        <translation>Enter a whole number from 0 to 2147483647 in the field “%1”.</translation>
    </message>
    <message>
        <source>Значение поля «%1» не может быть записано в протокол: %2.</source>
        <translation>The value of the field “%1” cannot be stored in the protocol: %2.</translation>
    </message>
    <message>
        <source>допустимы числа от %1 до %2</source>
        <translation>it takes numbers from %1 to %2</translation>
    </message>
    <message>
        <source>Коды синхронизации не посылались: так заданы параметры синхронизации.</source>
        <translation>No synchronisation codes were sent: the synchronisation settings say so.</translation>
    </message>
    <message>
        <source>имя не может начинаться с «;» и содержать «"»</source>
        <translation>a name cannot begin with “;” nor hold “"”</translation>
    </message>
    <message>
        <source>Редактирование протокола предъявления</source>
        <translation>Presentation protocol text</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Параметры ответной реакции</source>
        <translation>Response parameters</translation>
    </message>
    <message>
        <source>Номер стимула:</source>
        <translation>Stimulus number:</translation>
    </message>
    <message>
        <source>Кнопка</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Первый ответ:</source>
        <translation>First answer:</translation>
    </message>
    <message>
        <source>Второй ответ:</source>
        <translation>Second answer:</translation>
    </message>
    <message>
        <source>Имя (условие):</source>
        <translation>Name (condition):</translation>
    </message>
    <message>
        <source>Метки проб (1 2 3):</source>
        <translation>Trial labels (1 2 3):</translation>
    </message>
    <message>
        <source>Минимальная латентность (мс):</source>
        <translation>Minimum latency (ms):</translation>
    </message>
    <message>
        <source>Максимальная латентность (мс):</source>
        <translation>Maximum latency (ms):</translation>
    </message>
    <message>
        <source>Выбор стимула</source>
        <translation>Choose a stimulus</translation>
    </message>
    <message>
        <source>Стимул:</source>
        <translation>Stimulus:</translation>
    </message>
    <message>
        <source>Задайте параметры проб</source>
        <translation>Set the trial parameters</translation>
    </message>
    <message>
        <source>Начало (мс):</source>
        <translation>Start (ms):</translation>
    </message>
    <message>
        <source>Длительность стимула (мс):</source>
        <translation>Stimulus duration (ms):</translation>
    </message>
    <message>
        <source>№ пробы</source>
        <translation>Trial no.</translation>
    </message>
    <message>
        <source>Интервал</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Метки</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Перемешать</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>Показать картинку</source>
        <translation>Show picture</translation>
    </message>
    <message>
        <source>Установить фон</source>
        <translation>Set background</translation>
    </message>
    <message>
        <source>Приостановиться</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>С</source>
        <translation>From</translation>
    </message>
    <message>
        <source>До</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Первый</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Второй</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Добавить сложную</source>
        <translation>Add complex</translation>
    </message>
    <message>
        <source>Добавить простую</source>
        <translation>Add simple</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Пробел</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Стрелка влево</source>
        <translation>Left arrow</translation>
    </message>
    <message>
        <source>Стрелка вверх</source>
        <translation>Up arrow</translation>
    </message>
    <message>
        <source>Стрелка вправо</source>
        <translation>Right arrow</translation>
    </message>
    <message>
        <source>Стрелка вниз</source>
        <translation>Down arrow</translation>
    </message>
    <message>
        <source>Левая кнопка</source>
        <translation>Left button</translation>
    </message>
    <message>
        <source>Правая кнопка</source>
        <translation>Right button</translation>
    </message>
    <message>
        <source>Нажать</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>Не нажимать</source>
        <translation>Do not press</translation>
    </message>
    <message>
        <source>Список записей</source>
        <translation>List of records</translation>
    </message>
    <message>
        <source>Результаты по условиям</source>
        <translation>Scores by condition</translation>
    </message>
    <message>
        <source>Всего записей:</source>
        <translation>Total records:</translation>
    </message>
    <message>
        <source>Выбранных:</source>
        <translation>Selected:</translation>
    </message>
    <message>
        <source>Найти..</source>
        <translation>Find..</translation>
    </message>
    <message>
        <source>Отчет</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Условие поиска записей</source>
        <translation>Record search condition</translation>
    </message>
    <message>
        <source> -  до</source>
        <translation> -  to</translation>
    </message>
    <message>
        <source>Дата с:</source>
        <translation>Date from:</translation>
    </message>
    <message>
        <source>Время с:</source>
        <translation>Time from:</translation>
    </message>
    <message>
        <source>Дата рождения с:</source>
        <translation>Birth date from:</translation>
    </message>
    <message>
        <source>Стереть</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Редактировать карточку пациента</source>
        <translation>Edit the subject card</translation>
    </message>
    <message>
        <source>Испытуемый</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Имя теста</source>
        <translation>Test name</translation>
    </message>
    <message>
        <source>Дата рождения</source>
        <translation>Birth date</translation>
    </message>
    <message>
        <source>Пол</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Условие
Всего
Пропусков
Ложных тр.
ВР1
ВР2
СтО(ВР1)
СтО(ВР2)</source>
        <translation>Condition
Total
Omissions
False alarms
RT1
RT2
SD(RT1)
SD(RT2)</translation>
    </message>
    <message>
        <source>Отчет добавлен в документ %1.</source>
        <translation>The report was added to the document %1.</translation>
    </message>
    <message>
        <source>Список тестов</source>
        <translation>Test list</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation>Edit text</translation>
    </message>
    <message>
        <source>Вверх</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Вниз</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>%1: установите пакеты Debian libreoffice-writer-nogui и python3-uno.</source>
        <translation>%1: install the Debian packages libreoffice-writer-nogui and python3-uno.</translation>
    </message>
    <message>
        <source>Не удалось записать файлы задания в %1</source>
        <translation>cannot write the job files in %1</translation>
    </message>
    <message>
        <source>Не удалось прочитать %1</source>
        <translation>cannot read %1</translation>
    </message>
    <message>
        <source>LibreOffice Writer не найден (%1)</source>
        <translation>LibreOffice Writer was not found (%1)</translation>
    </message>
    <message>
        <source>%1 не найден</source>
        <translation>%1 was not found</translation>
    </message>
    <message>
        <source>Не удалось открыть %1</source>
        <translation>cannot open %1</translation>
    </message>
    <message>
        <source>%1 открыт в текстовом редакторе (рядом лежит %2): закройте его там и сделайте отчет снова.</source>
        <translation>%1 is open in a word processor (%2 beside it): close it there and make the report again.</translation>
    </message>
    <message>
        <source>В %1 нет TITLE.DOC: REPORT.DOC не может быть создан.</source>
        <translation>TITLE.DOC is missing in %1: REPORT.DOC cannot be made.</translation>
    </message>
    <message>
        <source>Не удалось записать в %1</source>
        <translation>cannot write in %1</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку</source>
        <translation>cannot make a temporary folder</translation>
    </message>
    <message>
        <source>LibreOffice не ответил за %1 с и был остановлен; %2 не изменен.</source>
        <translation>LibreOffice did not answer within %1 s and was stopped; %2 is as it was.</translation>
    </message>
    <message>
        <source>LibreOffice открывает %1 только как простой текст, а не как документ Word: отчет не сделан.</source>
        <translation>LibreOffice opens %1 only as plain text, not as a Word document: the report was not made.</translation>
    </message>
    <message>
        <source>Отчет не сделан (%1); %2 не изменен.</source>
        <translation>The report was not made (%1); %2 is as it was.</translation>
    </message>
    <message>
        <source>Не удалось записать %1</source>
        <translation>cannot write %1</translation>
    </message>
    <message>
        <source>Программа регистрации ЭЭГ не подключена к %1.</source>
        <translation>No recording program is connected to %1.</translation>
    </message>
    <message>
        <source>Порт синхронизации: %1.</source>
        <translation>Synchronisation port: %1.</translation>
    </message>
    <message>
        <source>Порт синхронизации: %1. Причина: %2.</source>
        <translation>Synchronisation port: %1. Cause: %2.</translation>
    </message>
    <message>
        <source>1 пробе</source>
        <translation>1 trial</translation>
    </message>
    <message>
        <source>%1 пробе</source>
        <translation>%1 trials</translation>
    </message>
    <message>
        <source>%1 пробах</source>
        <translation>%1 trials</translation>
    </message>
    <message>
        <source>1 строке последовательности</source>
        <translation>1 sequence line</translation>
    </message>
    <message>
        <source>%1 строке последовательности</source>
        <translation>%1 sequence lines</translation>
    </message>
    <message>
        <source>%1 строках последовательности</source>
        <translation>%1 sequence lines</translation>
    </message>
    <message>
        <source>%1 и в %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1 используется в %2. Удалить их тоже?</source>
        <translation>%1 is used by %2; delete them too?</translation>
    </message>
    <message>
        <source>%1 используются в %2. Удалить их тоже?</source>
        <translation>%1 are used by %2; delete them too?</translation>
    </message>
    <message>
        <source>Удалить правило &quot;%1&quot;?</source>
        <translation>Delete the rule &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Удалить выбранные правила (%1)?</source>
        <translation>Delete the %1 selected rules?</translation>
    </message>
    <message>
        <source>Удалить запись испытуемого %1 от %2?</source>
        <translation>Delete the run of %1 made on %2?</translation>
    </message>
    <message>
        <source>%1 от %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Удалить выбранные записи (%1)?</source>
        <translation>Delete the %1 selected runs?</translation>
    </message>
    <message>
        <source>Файл единичных проб %1 уже существует. Заменить его?</source>
        <translation>The single-trial file %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Картинка слишком велика: каждая её сторона может быть не больше %1 точек, а всего в ней не больше %2 точек.</source>
        <translation>The picture is too large: each of its sides may be at most %1 pixels, and it may have at most %2 pixels in all.</translation>
    </message>
    <message>
        <source>у файла есть другие жесткие ссылки</source>
        <translation>the file has other hard links</translation>
    </message>
    <message>
        <source>В протоколе %1 текстов, а файл .PTL вмещает не больше 32767: протокол не сохранен.</source>
        <translation>The protocol has %1 texts, but a .PTL file holds no more than 32767: the protocol is not saved.</translation>
    </message>
    <message>
        <source>Текстов может быть не больше 32767: добавлены первые %1 строк файла, остальные %2 не добавлены.</source>
        <translation>There can be no more than 32767 texts: the first %1 lines of the file were added, the other %2 were not.</translation>
    </message>
    <message>
        <source>Файл %1 изменен другой программой после того, как он был открыт здесь. Заменить его?</source>
        <translation>File %1 was changed by another program after it was opened here. Replace it?</translation>
    </message>
    <message>
        <source>В таблице восстановления %1 ждут записи тестов, не попавшие в базу данных: %2. Перенести их в базу данных %3?</source>
        <translation>Test runs that did not reach the database wait in the recovery table %1: %2. Move them into the database %3?</translation>
    </message>
    <message>
        <source>Записей перенесено в базу данных %1: %2.</source>
        <translation>Runs moved into the database %1: %2.</translation>
    </message>
    <message>
        <source>Записей перенесено в базу данных %1: %2; остальные остались в %3.</source>
        <translation>Runs moved into the database %1: %2; the others stay in %3.</translation>
    </message>
    <message>
        <source>Отчет отменен; %1 не изменен.</source>
        <translation>The report was cancelled; %1 is as it was.</translation>
    </message>
    <message>
        <source>Отчет для %1 добавляется в документ…</source>
        <translation>Adding the report for %1 to the document…</translation>
    </message>
    <message>
        <source>«%1» — не дата. Введите дату в виде ДД.ММ.ГГГГ, например 04.01.2027.</source>
        <translation>“%1” is not a date. Type the date as DD.MM.YYYY, for example 04.01.2027.</translation>
    </message>
    <message>
        <source>«%1» — не время. Введите время в виде ЧЧ:ММ:СС, например 08:30:00.</source>
        <translation>“%1” is not a time. Type the time as HH:MM:SS, for example 08:30:00.</translation>
    </message>
    <message>
        <source>Тест был прерван до конца.</source>
        <translation>The test was stopped before its end.</translation>
    </message>
    <message>
        <source>Файл %1 не содержит пути к таблице базы данных.</source>
        <translation>The file %1 does not hold the path of a database table.</translation>
    </message>
    <message>
        <source>Временная диаграмма пробы</source>
        <translation>Trial timeline</translation>
    </message>
    <message>
        <source>Последовательность на оси времени</source>
        <translation>Sequence on a time axis</translation>
    </message>
    <message>
        <source>Те же события перечислены в таблице под рисунком.</source>
        <translation>The same events are listed in the table below the picture.</translation>
    </message>
    <message>
        <source>Прокрутка по времени</source>
        <translation>Scroll in time</translation>
    </message>
    <message>
        <source>Замечания о времени</source>
        <translation>Timing findings</translation>
    </message>
    <message>
        <source>таблица событий</source>
        <translation>table of events</translation>
    </message>
    <message>
        <source>Время под курсором: %1 мс</source>
        <translation>Time under the cursor: %1 ms</translation>
    </message>
    <message>
        <source>Время (мс)</source>
        <translation>Time (ms)</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Позиция</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>События пробы не помещаются в 64 записи.</source>
        <translation>The trial's events do not fit in 64 records.</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Команда</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Метка</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Длительность: %1 с</source>
        <translation>Duration: %1 s</translation>
    </message>
</context>
</TS>
