// The two INI readers on arbitrary bytes: clsIniFile (login.txt, deploy.ini, the layout and rate
// monitor files, read from the file on every call) and IniDocument (the rate monitor's page file,
// read once into memory). They keep the same rules, so each must read the same value for every
// section and key the file names, and the same writes must leave the same bytes; a written value
// must read back as written (trimmed, at most 255 characters), and nothing may crash.
#include <QStringList>
#include <optional>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ratemon/ini_document.h"
#include "shell/ini_file.h"

namespace {

constexpr qsizetype kMaxNames = 4;
const QString kMissing = QStringLiteral("\x01missing");

struct Names {
    QStringList sections;
    QStringList keys;
};

// The sections and keys the file names, as either reader would take them, at most kMaxNames each.
Names namesIn(const QByteArray& bytes) {
    Names names;
    for (const QString& raw : QString::fromLatin1(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            if (!name.isEmpty() && !names.sections.contains(name) && names.sections.size() < kMaxNames)
                names.sections.push_back(name);
        } else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); equals > 0 && !line.startsWith(';')) {
            const QString key = line.left(equals).trimmed();
            if (!key.isEmpty() && !names.keys.contains(key) && names.keys.size() < kMaxNames)
                names.keys.push_back(key);
        }
    }
    return names;
}

QString readFile(qv::clsIniFile& file, const QString& section, const QString& key) {
    file.setSectionName(section);
    return file.GetString(key, kMissing);
}

void sameValues(qv::clsIniFile& file, const qv::IniDocument& doc, const Names& names, const char* when) {
    for (const QString& section : names.sections) {
        for (const QString& key : names.keys) {
            const QString fromFile = readFile(file, section, key);
            const std::optional<QString> fromDoc = doc.value(section, key);
            qv::fuzz::check(fromFile == (fromDoc ? *fromDoc : kMissing), when,
                            QStringLiteral("[%1] %2: file '%3', document '%4'")
                                .arg(section, key, fromFile, fromDoc.value_or(QStringLiteral("(none)"))));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = qv::fuzz::scratchFolder() + QStringLiteral("/fuzz.ini");
    const QByteArray bytes = qv::fuzz::bytesOf(data, size);
    qv::fuzz::writeFile(path, bytes);

    qv::clsIniFile file;
    file.setFullPath(path);
    qv::IniDocument doc = qv::IniDocument::parse(bytes);
    Names names = namesIn(bytes);
    sameValues(file, doc, names, "the readers disagree on a value");

    // The same writes through both: a key the file has, a new key in its first section, a new
    // section, and a value with blanks around it and one longer than a value may be.
    const QString firstSection = names.sections.value(0, QStringLiteral("ConnectSite"));
    const QString firstKey = names.keys.value(0, QStringLiteral("Last"));
    const struct {
        QString section, key, value;
    } writes[] = {
        {firstSection, firstKey, QStringLiteral("  written value ")},
        {firstSection, QStringLiteral("FuzzNewKey"), QString(300, QLatin1Char('v'))},
        {QStringLiteral("FuzzNewSection"), QStringLiteral("Host"), QStringLiteral("127.0.0.1")},
    };
    for (const auto& write : writes) {
        file.setSectionName(write.section);
        const bool fileWrote = file.PutString(write.key, write.value);
        const bool docWrote = doc.setValue(write.section, write.key, write.value);
        qv::fuzz::check(fileWrote == docWrote, "one reader refused a write the other took", write.key);
        if (!fileWrote)
            continue;
        const QString expected = write.value.trimmed().left(255);
        qv::fuzz::check(readFile(file, write.section, write.key) == expected, "a write did not read back",
                        write.key);
        qv::fuzz::check(doc.value(write.section, write.key) == expected, "a document write did not read back",
                        write.key);
    }
    QFile written(path);
    qv::fuzz::check(written.open(QIODevice::ReadOnly), "the written file cannot be read");
    qv::fuzz::check(written.readAll() == doc.bytes(), "the readers wrote different bytes");

    // What one wrote the other reads alike.
    names.sections.append({firstSection, QStringLiteral("FuzzNewSection")});
    names.keys.append({firstKey, QStringLiteral("FuzzNewKey"), QStringLiteral("Host")});
    sameValues(file, qv::IniDocument::parse(doc.bytes()), names, "the readers disagree after the writes");
    return 0;
}
