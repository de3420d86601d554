#pragma once

#include "db/Database.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

// The grid pack's own texts, from "traducaodevexpress.ini" beside the host's program when the
// file exists (section/key = text).
struct TcxLocalizer {
    bool Active = false;
    QHash<QString, QString> Textos;
    bool LoadFromIniFile(const QString& arquivo);
    QString Texto(const QString& chave, const QString& padrao) const;
};

// The shared grid styles: Verdana 8 pt on white or light grey rows ("Default", "Default2",
// captioned "Windows Standard").
struct TStyleRepository {
    QString Caption = QStringLiteral("Windows Standard");
    QFont Fonte = QFont(QStringLiteral("Verdana"), 8);
    QColor Linha = Qt::white;
    QColor LinhaAlternada = QColor(0xF0, 0xF0, 0xF0);
};

// The module's data module: Database1 is the database every query of the module names
// ("Data_Base"). The host binds it to its own connection (DBSync); when nobody did, the first
// statement opens a connection of its own from the module's settings and runs
// Database1AfterConnect. After the connection was lost, the next use reopens it (the host's
// handle reset in place) and runs Database1AfterConnect again.
//
// Its parameter list (Database1->params(), name=value lines) holds the host's session parameters
// after DBSync; "LANGUAGE" and "DEFAULT COMPANY" are read from it.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    std::unique_ptr<db::Database> Database1;
    TcxLocalizer cxLocalizer;
    TStyleRepository Main_StyleRepository;

    void DataModuleCreate();
    // After Database1 connected by itself or reconnected: takes the role of the suite's users
    // (setting "Database/Role", KORVA_USER by default; the login must be a member of it), sets the
    // session formats, the company of "DEFAULT COMPANY" (1 when missing or not a number) and the
    // station's name as application_name.
    void Database1AfterConnect(db::Database& database);
};

extern TDataModule_Library* DataModule_Library;
