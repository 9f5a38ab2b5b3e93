// The language file reader: arbitrary bytes as a language file, read in one of the three code
// pages the terminal uses. A damaged file must give its error report and leave a usable dictionary,
// never a crash; every word that did load must come back trimmed, and an unknown key as itself.
#include <QStringList>

#include "fuzz/fuzz_support.h"
#include "shell/word_dict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const QString lang = [] {
        const QString folder = qv::fuzz::scratchFolder() + QStringLiteral("/lang");
        QDir().mkpath(folder);
        return folder;
    }();
    static const QString path = lang + QStringLiteral("/DefinFuzz.dat");
    static const char* const pages[] = {"windows-1252", "GBK", "Big5"};
    const qv::CodePage codePage{QByteArray(pages[data[0] % 3])};
    const QByteArray file = qv::fuzz::bytesOf(data + 1, size - 1);
    qv::fuzz::writeFile(path, file);

    qv::RecordingMessageBoxService boxes;
    qv::Clock clock;
    qv::ErrorLog log(QString(), clock);
    qv::ErrorReporter errors(boxes, clock, log);
    qv::WordDict words(errors);
    words.Act_ReadFile_Lang(lang, path, codePage);

    // Every key the file names, as the reader would take it, whether or not the read got that far.
    const QStringList lines = codePage.decode(file).split(QLatin1Char('\n'));
    qv::fuzz::check(words.count() <= lines.size(), "more words than lines");
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QString key = (tab < 0 ? line : line.left(tab)).trimmed();
        const QString word = words.G_ReturnWords(key);
        qv::fuzz::check(word == word.trimmed(), "a word came back untrimmed", key);
        if (!words.contains(key))
            qv::fuzz::check(word == key, "an unknown key did not come back as itself", key);
    }
    qv::fuzz::check(boxes.shown().empty() || boxes.shown().back().text.startsWith(QStringLiteral("Error Detected")),
                    "a readable file gave a box other than the error report", boxes.lastText());
    return 0;
}
