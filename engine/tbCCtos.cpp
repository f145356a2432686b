#include "engine/tbCCtos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/SqlEjecuta.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"

#include <QStringList>

QString tbCCtos::clave(int ccto, int depto, const QString& formato)
{
    QStringList g = (formato.trimmed().isEmpty() ? QStringLiteral("99 99") : formato.trimmed()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int w1 = g.value(0).size() > 0 ? int(g.value(0).size()) : 2;
    const int w2 = g.value(1).size() > 0 ? int(g.value(1).size()) : 2;
    const auto pad = [](int v, int w) { return QString::number(v).rightJustified(w, QLatin1Char('0')).right(std::max<int>(w, int(QString::number(v).size()))); };
    // The catalogue keys a cost centre by its own part alone ("02"); department 0 is that row.
    if (depto == 0) return pad(ccto, w1);
    return pad(ccto, w1) + QLatin1Char(' ') + pad(depto, w2);
}

bool tbCCtos::cargar()
{
    if (m_cargado) return true;
    const QString sql = QStringLiteral("SELECT * FROM [Catalogo Centros de Costos]");
    m_filas.clear();
    nRecordset rs = kv::sql::abrir(sql, {}, {QStringLiteral("tbCCtos"), QStringLiteral("Buscar")});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.diaDesc = rs.text(QStringLiteral("ICDIADESC"));
        f.nombre = rs.text(QStringLiteral("ICDNOM"));
        f.variable = rs.toBool(QStringLiteral("CDESCVARIABLE"));
        f.flotante = rs.toBool(QStringLiteral("CDESCFLOTANTE"));
        f.idTurno = int(rs.toLong(QStringLiteral("IDTURNO")));
        f.tope = rs.toBool(QStringLiteral("CTOPECHECADA"));
        f.topeMin = int(rs.toLong(QStringLiteral("CTOPEMINUTOS")));
        const QString t2 = rs.text(QStringLiteral("CTURNOS2"));
        f.turnos = t2.trimmed().isEmpty() ? rs.text(QStringLiteral("CTURNOS")) : t2;
        m_filas.insert(rs.text(QStringLiteral("CCTO_ID")).trimmed(), f);
    }
    m_cargado = true;
    m_formato = m_horario ? m_horario->parametros().CCDP_FMTO : cParametrosMotor::actuales().CCDP_FMTO;
    return true;
}

bool tbCCtos::Buscar(int ccto, int depto, const QDateTime& checada, bool)
{
    if (!cargar()) return false;
    const auto it = m_filas.constFind(clave(ccto, depto, m_formato));
    if (it == m_filas.constEnd()) return false;
    const Fila& f = *it;
    ICDIADESC = f.diaDesc;
    ICDNOM = f.nombre;
    bDescansoVariable = f.variable;
    bDescansoFlotante = f.flotante;
    CTOPECHECADA = f.tope;
    CTOPEMINUTOS = f.topeMin;
    m_sTurnos = f.turnos;
    IDTURNO = f.idTurno;
    FECHA_ENT = QDate();
    if (checada.isValid() && m_horario) {
        if (f.turnos.contains(QLatin1Char('S'))) {
            const int k = m_horario->turnoMasCercano(checada, f.turnos);
            if (k > 0) IDTURNO = k;
        }
        FECHA_ENT = RutinasAsistencia::DiaDeregistroEntrada(*m_horario, IDTURNO, checada);
    }
    return true;
}
