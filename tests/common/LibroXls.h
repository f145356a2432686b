#pragma once
// An .xls made by hand, as a generator that does not calculate writes one: a compound file whose
// Workbook stream holds BIFF8 worksheets of numbers, texts and formulas without a stored result.
// Small and known to the byte: the refusals of the .xls reader and the seeds of its mutation test.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace kvtest {

struct CeldaXls {
    int fila = 1, columna = 1; // 1-based
    QVariant valor;            // a number or a text; ignored when formula is given
    QByteArray formula;        // parsed tokens (sumaXls); written without a result, to be calculated
};
struct HojaXls {
    QString nombre;
    QList<CeldaXls> celdas;
};
struct RangoXls {
    int fila1, columna1, fila2, columna2; // 1-based
};

// The bytes of the .xls file.
QByteArray libroXls(const QList<HojaXls>& hojas);
// The tokens of SUM over the ranges ($A$1:$P$62500 style references).
QByteArray sumaXls(const QList<RangoXls>& rangos);

} // namespace kvtest
