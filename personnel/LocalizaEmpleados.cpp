/*
 * Builds one SELECT over the employee catalogue from a search mode and a typed text, and returns
 * its rows for a grid. A table indexed by mode supplies the column names, so a mode number is
 * range-checked before it is used. The three identifiers travel in an order that depends on the
 * mode, and identificadores undoes it, so it must be given the mode the rows were searched with.
 */
#include "personnel/LocalizaEmpleados.h"

#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/SqlFunctions.h"
#include "controls/NewModule.h"

#include <QRegularExpression>
#include <QStringList>

namespace kv::personnel {

namespace {

struct LocalizaModo {
    const char* campo;
    const char* columnas;
    const char* encabezado;
};
// Indexed by the Modo enum, so the rows must stay in its order. The order of columnas is mirrored
// case by case in identificadores; change both together.
const LocalizaModo kLocalizaModos[] = {
    {"NRFC", "NRFC, NCURP, NAFIL", "RFC"},
    {"NCURP", "NCURP, NRFC, NAFIL", "CURP"},
    {"NAFIL", "NAFIL, NRFC, NCURP", "Número de IMSS"},
    {"NNOM", "NRFC, NCURP, NAFIL", ""},
};

// Modes outside 0 to 3 fall back to 0, the RFC search: 7 and -1 both give 0. The upper bound must
// follow the size of kLocalizaModos.
int localizaModoValido(int modo)
{
    return modo >= 0 && modo <= 3 ? modo : 0;
}

} // namespace

QString LocalizaEmpleados::literalLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        // The escape mark is escaped as well, otherwise a typed ! would act on the character after
        // it: 5%_a! becomes 5!%!_a!!.
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_')) r += QLatin1Char('!');
        r += c;
    }
    return r;
}

QString LocalizaEmpleados::encabezado(int modo)
{
    return QString::fromUtf8(kLocalizaModos[localizaModoValido(modo)].encabezado);
}

void LocalizaEmpleados::identificadores(int modo, const Fila& f, QString& rfc, QString& curp, QString& imss)
{
    switch (localizaModoValido(modo)) {
    case CURP:
        curp = f.col3, rfc = f.col4, imss = f.col5;
        break;
    case IMSS:
        imss = f.col3, rfc = f.col4, curp = f.col5;
        break;
    default:
        rfc = f.col3, curp = f.col4, imss = f.col5;
        break;
    }
}

QList<LocalizaEmpleados::Fila> LocalizaEmpleados::Buscar(int modo, const QString& texto, bool* ok)
{
    modo = localizaModoValido(modo);
    const LocalizaModo& m = kLocalizaModos[modo];
    // The picker offers only the employees the user may handle.
    kv::FiltroEmpleados filtro;
    QStringList condiciones;
    QVariantList valores;
    // The ? marks are matched by position, so every condition must append its values in the same
    // order as its text.
    const QString cond = filtro.condicion();
    if (!cond.isEmpty()) {
        condiciones << cond;
        valores << filtro.valores();
    }
    // Compared without regard to case or accents, the same rows on both engines.
    if (modo == Nombre) {
        const QStringList palabras = texto.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (int i = 0; i < palabras.size() && i < 3; ++i) {
            condiciones << kv::kFuncionPlano + QStringLiteral("(NNOM) LIKE ? ESCAPE '!'");
            valores << QLatin1Char('%') + literalLike(NewModule::textoPlano(palabras.at(i))) + QLatin1Char('%');
        }
    } else {
        condiciones << kv::kFuncionPlano + QStringLiteral("(%1) LIKE ? ESCAPE '!'").arg(QString::fromLatin1(m.campo));
        // Escaping follows textoPlano, and the closing % is added last so that it alone stays a
        // wildcard.
        valores << literalLike(NewModule::textoPlano(texto)) + QLatin1Char('%');
    }
    QString sql = QStringLiteral("SELECT NTRAB, NNOM, %1 FROM [CATALOGO EMPLEADOS]").arg(QString::fromLatin1(m.columnas));
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY %1 ASC, NTRAB").arg(QString::fromLatin1(m.campo));

    QList<Fila> filas;
    nRecordset rs = kv::sql::abrir(sql, valores, {QStringLiteral("NOM_EMPLEADOS_LOCALIZA"), QStringLiteral("Buscar")});
    if (ok) *ok = rs.ok();
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.numero = long(rs.toLong(QStringLiteral("NTRAB")));
        // Read by position because the columns after the name change with the mode.
        f.nombre = rs.value(1).toString();
        f.col3 = rs.value(2).toString();
        f.col4 = rs.value(3).toString();
        f.col5 = rs.value(4).toString();
        filas << f;
    }
    return filas;
}

int LocalizaEmpleados::modoGuardado()
{
    bool ok = false;
    const int modo = RutinasAsistencia::RegisterGet(QStringLiteral("EMP_LOCAL")).trimmed().toInt(&ok);
    return ok ? localizaModoValido(modo) : 0;
}

void LocalizaEmpleados::guardarModo(int modo)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("EMP_LOCAL"), QString::number(localizaModoValido(modo)));
}

} // namespace kv::personnel
