#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// What a printer would print, read back: the ZPL bytes rendered to one PNG per label by
// tools/zpl-render (the npm renderer), and each picture's barcodes decoded with zbarimg.
struct EtiquetasLidas {
    bool ok = false;
    QString erro;
    QStringList imagens;          // the PNG of each label
    QList<QStringList> codigos;   // the barcodes of each label, as zbarimg reads them
};

// dpmm: dots per millimetre of the label (8 = 203 dpi, 12 = 300 dpi, 24 = 600 dpi). The pictures
// go to `pasta`.
EtiquetasLidas LeEtiquetas(const QByteArray& zpl, int dpmm, const QString& pasta);

// tools/zpl-render/render.cjs of the source tree (KORVA_SOURCE_DIR, which CTest sets).
QString ProgramaZplRender();

} // namespace testsupport
