// The words of a language file the terminal ships (assets/lang), read as the terminal reads them:
// the tests that check a window in Chinese use the real file, not a hand-made dictionary.
#pragma once

#include <QString>

#include "shell/code_page.h"
#include "shell/word_dict.h"

namespace qv::testing {

inline void readShippedWords(WordDict& words, const QString& file = QStringLiteral("DefinChi.dat")) {
    const QString folder = QStringLiteral(QV_SOURCE_DIR "/assets/lang");
    words.Act_ReadFile_Lang(folder, folder + u'/' + file, CodePage::forLanguageFile(file));
}

}  // namespace qv::testing
