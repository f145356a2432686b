#include "engine/tbPuestos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/SqlEjecuta.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"

bool tbPuestos::cargar()
{
    if (m_cargado) return true;
    const QString sql = QStringLiteral("SELECT * FROM [Catalogo puestos]");
    m_filas.clear();
    nRecordset rs = kv::sql::abrir(sql, {}, {QStringLiteral("tbPuestos"), QStringLiteral("Buscar")});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.diaDesc = rs.text(QStringLiteral("PDIADESC"));
        f.variable = rs.toBool(QStringLiteral("PDESCVARIABLE"));
        f.flotante = rs.toBool(QStringLiteral("PDESCFLOTANTE"));
        f.turnos = rs.text(QStringLiteral("PTURNOS"));
        f.idTurno = rs.hasField(QStringLiteral("IDTURNO")) ? int(rs.toLong(QStringLiteral("IDTURNO"))) : 0;
        m_filas.insert(int(rs.toLong(QStringLiteral("CVEID"))), f);
    }
    m_cargado = true;
    return true;
}

bool tbPuestos::Buscar(int puesto, const QDateTime& checada)
{
    if (!cargar()) return false;
    const auto it = m_filas.constFind(puesto);
    if (it == m_filas.constEnd()) return false;
    m_PDIADESC = it->diaDesc;
    m_PDESCVARIABLE = it->variable;
    m_PDESCFLOTANTE = it->flotante;
    m_IDTURNO = it->idTurno;
    FECHA_ENT = QDate();
    if (checada.isValid() && m_horario) {
        if (it->turnos.contains(QLatin1Char('S'))) {
            const int k = m_horario->turnoMasCercano(checada, it->turnos);
            if (k > 0) m_IDTURNO = k;
        }
        FECHA_ENT = RutinasAsistencia::DiaDeregistroEntrada(*m_horario, m_IDTURNO, checada);
    }
    return true;
}
