#pragma once
// One registered catalogue: a look-up table of the company database that text fields, record
// bars and the look-up list find by name.
#include <QList>
#include <QString>

struct tCatalogo {
    QString Nombre;           // name the controls ask for (compared without regard to case)
    QString Tabla;            // table holding the rows
    QString CampoClave;       // key column
    qint16 AnchoClave = 0;    // key width in characters
    QString CampoDescripcion; // description column
    qint16 AnchoDescripcion = 0;
    QList<QString> Columnas;  // further columns of the definition, in order
    QList<qint16> Anchos;     // their widths
};
