// Where the news window starts: the deployment file deploy.ini names the house's news page under
// key "NewsPage" of its "Deployment" section. Without one (the default) there is no news page, the
// News menu entry stays hidden, and a News window would show an empty page.
#pragma once

#include <QString>
#include <QUrl>

#include "shell/error_report.h"

namespace qv {

struct NewsSettings {
    static constexpr const char* kSection = "Deployment";
    static constexpr const char* kKey = "NewsPage";

    QUrl startPage;  // empty when none is configured or the value is no usable address

    // A missing file or key gives no start page. A value that is not an absolute http, https or file
    // address is refused with a line in the error log, and gives no start page either.
    static NewsSettings read(const QString& deployPath, ErrorReporter& errors);
};

// The addresses a start page may have: http or https with a host, or a file.
bool isUsableNewsAddress(const QUrl& url);

// Whether this build has the embedded browser the news window needs.
bool newsWindowAvailable();

}  // namespace qv
