#pragma once

#include <QString>
#include <QVariant>

namespace korva::app {

// The module's settings of the installation: an ini file, KORVA_CONFIG when that environment
// variable names one, otherwise the user's "korva/desossa.ini" (~/.config/korva/desossa.ini).
// Keys are "Group/Name". An environment variable overrides a key when the key documents one.
//
// Keys in use:
//   Database/ConnectionString  libpq connection string of the module's own connection, used only
//                              when the host did not hand its connection over (empty: PG*
//                              environment)
//   Database/Password          password of that connection, if the installation needs one; never
//                              logged or shown
//   Database/Role              role taken after the module connects by itself or reconnects
//                              (default KORVA_USER)
//   Sound/Folder               folder of "Erro.wav" and "Ok.wav" (env KORVA_SOUND_DIR)
QVariant Setting(const QString& key, const QVariant& defaultValue = {});
// Path of the settings file in use.
QString SettingsFile();

} // namespace korva::app
