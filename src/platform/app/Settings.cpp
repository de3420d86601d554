/*
 * Each Setting call opens the ini file afresh, so edits to the file are seen on the next read.
 * KORVA_CONFIG replaces the default path when it is set.
 */
#include "Settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace korva::app {

QString SettingsFile()
{
    const QString env = qEnvironmentVariable("KORVA_CONFIG");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/korva/desossa.ini");
}

QVariant Setting(const QString& key, const QVariant& defaultValue)
{
    QSettings s(SettingsFile(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

} // namespace korva::app
