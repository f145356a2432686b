/*
 * Loads the labour classes and looks up the vacation values for a number of years of service. Leer
 * joins three columns into one fixed-width text per class, and IPVDIAS cuts the slot out by
 * position. Existe picks the class TIPOEMPLEADO refers to, and a reload clears that choice.
 */
#include "core/tCatClasesLaborales.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

bool tCatClasesLaborales::Leer()
{
    const QString sql = QStringLiteral("SELECT IDCLASE, ICLNOM, IPVDIAS1, IPVDIAS2, IPVDIAS3, IDTIPO FROM [INSTALACION DE CLASES LABORALES]");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tCatClasesLaborales"), QStringLiteral("Leer"), sql) != kv::vbRetry) return false;
    }
    m_clases.clear();
    m_actual = -1;
    for (; !rs.eof(); rs.moveNext()) {
        const int id = int(rs.toLong(QStringLiteral("IDCLASE")));
        if (id < 0 || id > 99) continue;
        Clase c;
        c.nombre = rs.text(QStringLiteral("ICLNOM")).trimmed();
        c.tipo = int(rs.toLong(QStringLiteral("IDTIPO")));
        // Each column is padded or cut to 200 characters, 20 slots, so year 21 starts exactly at
        // IPVDIAS2. An unpadded short column would shift the later years.
        for (const char* col : {"IPVDIAS1", "IPVDIAS2", "IPVDIAS3"})
            c.dias += rs.text(QString::fromLatin1(col)).leftJustified(200, QLatin1Char(' '), true);
        m_clases.insert(id, c);
    }
    return true;
}

namespace {
// The number a slot text starts with, blanks ignored ("7.5" 7.5, ",7" 0, "12x" 12).
double clasesNumero(const QString& texto)
{
    QString t = texto;
    t.remove(QLatin1Char(' '));
    int n = 0;
    if (n < t.size() && (t[n] == QLatin1Char('-') || t[n] == QLatin1Char('+'))) ++n;
    bool punto = false;
    while (n < t.size() && (t[n].isDigit() || (!punto && t[n] == QLatin1Char('.')))) {
        if (t[n] == QLatin1Char('.')) punto = true;
        ++n;
    }
    return t.left(n).toDouble();
}
} // namespace

QVariant tCatClasesLaborales::IPVDIAS(int clase, int& anios, int opcion) const
{
    if (anios > kSlots) anios = kSlots;
    if (anios < 1) anios = 1;
    const QString texto = m_clases.value(clase).dias;
    // Year 3 reads characters 20 to 29, counted from 0. With "12,25" there, option 1 gives 12 and
    // option 2 gives 25. An unknown class has an empty text and gives 0 for both.
    const QString slot = texto.mid((anios - 1) * kAncho, kAncho);
    const int coma = slot.indexOf(QLatin1Char(','));
    switch (opcion) {
    case 0: return QString(slot).remove(QLatin1Char(' '));
    case 1: return clasesNumero(coma >= 1 ? slot.left(coma) : slot);
    case 2: return coma >= 1 ? clasesNumero(slot.mid(coma + 1)) : 0.0;
    default: return QVariant();
    }
}

// anios is a local copy, so the limit IPVDIAS sets does not reach the caller.
double tCatClasesLaborales::diasVacaciones(int clase, int anios) const
{
    return IPVDIAS(clase, anios, 1).toDouble();
}
