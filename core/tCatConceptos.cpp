/*
 * Loads the payroll concepts into a hash and looks up their attributes by number. Rows outside 0
 * to 300 are not loaded, and an unknown concept gives default values. ICDIAS alone reports a
 * number above 300 as an error.
 */
#include "core/tCatConceptos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

#include <QApplication>

bool tCatConceptos::Leer()
{
    const QString sql = QStringLiteral("SELECT IDCONC, ICNOM, ICDIAS, ICPDIA, ICPAGV, ICVACA FROM [CATALOGO CONCEPTOS] ORDER BY IDCONC");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tCatConceptos"), QStringLiteral("Leer"), sql) != kv::vbRetry) return false;
    }
    m_conceptos.clear();
    for (; !rs.eof(); rs.moveNext()) {
        const int id = int(rs.toLong(QStringLiteral("IDCONC")));
        if (id < 0 || id > kMaximo) continue;
        // The braces fill Concepto by position, so this order must follow the struct; swapping two
        // texts would still compile.
        m_conceptos.insert(id, {rs.text(QStringLiteral("ICNOM")).trimmed(), rs.text(QStringLiteral("ICDIAS")),
                               rs.toBool(QStringLiteral("ICPDIA")), rs.text(QStringLiteral("ICPAGV")),
                               rs.text(QStringLiteral("ICVACA"))});
    }
    return true;
}

QString tCatConceptos::ICDIAS(int concepto) const
{
    if (concepto > kMaximo) {
        // Beeps only when the application object is a QApplication, since a program without
        // widgets may have none.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
        Globales::raiseErr(Globales::ErrClass::Other, 9, QStringLiteral("Subíndice fuera del intervalo"), QStringLiteral("tCatConceptos"));
        ManejaError(QStringLiteral("tCatConceptos"), QStringLiteral("ICDIAS"));
        return QString();
    }
    return m_conceptos.value(concepto).dias;
}
