#pragma once

// Where the session has no runtime folder (root without a login, as in CI), Qt makes
// /tmp/runtime-<user> for it and leaves it there: a test program gets a folder of its own instead,
// removed when the program ends. Made before the application object, which asks for the folder.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() {
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            return;
        }
        folder_ =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarnwhistle-runtime-XXXXXX"));
        if (folder_->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_->path()));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};
