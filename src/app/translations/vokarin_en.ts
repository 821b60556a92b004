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
1. DirectX 7.0 не установлен.
2. Какое то другое приложение отбирает все ресурсы компьютера (Закройте все неиспользуемые приложения)
3. Указанная видео мода не поддерживается видеоадаптером.
4. Не поддерживается формат файла какой-либо картинки</source>
        <translation>Cannot prepare or show a picture
This error may appear if:
1. The display system is not available.
2. Another application takes all the resources of the computer (close all unused applications)
3. The video mode given is not supported by the video adapter.
4. The file format of a picture is not supported</translation>
    </message>
    <message>
        <source>Не могу инициализовать звуковую систему.
Эта ошибка может появляться, если:
1. DirectX 7.0 не установлен.
2. Некоторое приложение забирает все ресурсы компьютера (Закройте все неиспользуемые приложения).
3. Совместимая звуковая плата не установлена на Вашем компьютере.</source>
        <translation>Cannot initialise the sound system.
This error may appear if:
1. The sound system is not available.
2. Another application takes all the resources of the computer (close all unused applications).
3. No compatible sound card is installed in your computer.</translation>
    </message>
    <message>
        <source>Не могу инициализовать устройства ввода (клавиатуру или мышь).
Эта ошибка может появляться, если
1. DirectX 7.0 не установлен.
2. Некоторое приложение забирает все ресурсы компьютера (Закройте все неиспользуемые приложения).</source>
        <translation>Cannot initialise the input devices (keyboard or mouse).
This error may appear if
1. The input system is not available.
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
        <source>Хронометраж: событий %1, запаздывание медиана %2 мкс, p99 %3 мкс, макс. %4 мкс; поздних кадров %5; период кадров %6 мкс (%7); кодов %8</source>
        <translation>Timing: %1 events, lateness median %2 µs, p99 %3 µs, max %4 µs; %5 late flips; refresh %6 µs (%7); %8 codes</translation>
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
</context>
</TS>
