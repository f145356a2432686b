#include "devices/terminales/BloqueoTerminal.h"
#include "core/Registro.h"

#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tConfigEmpresa.h"

namespace kv::devices {

namespace {
const QString kBloqModulo = QStringLiteral("PRO_LECTRJ_DISE");
QString bloqFecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}
} // namespace

void BloqueoTerminal::verificaFiltrosBloqueo(bool forzar)
{
    if (!forzar && RutinasAsistencia::RegisterGet(QStringLiteral("BLOQMODIF"), 0).trimmed() != QLatin1String("1")) return;
    m_periodos.leerFiltros();
    const PeriodosBloqueo leidos = PeriodosBloqueo::leer();
    for (int k = 1; k <= PeriodosBloqueo::kRenglones; ++k)
        if (!leidos.renglon(k).vacio()) m_periodos.renglon(k) = leidos.renglon(k);
}

void BloqueoTerminal::ValidarPeriodo(const QDateTime& punch, QDateTime& retFecha, long emp, bool& bloqueo, int& num)
{
    const int k = m_periodos.buscar(punch.date());
    if (k == 0) return;
    if (retFecha.isValid() && m_periodos.renglon(k).contiene(retFecha.date())) return;
    if (kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET RET_BLOQUEO = ")
                              + Sql::SqlTrue(false) + QStringLiteral(", RET_NUM = 0, RET_FECHA = NULL WHERE NTRAB = ?"),
                          {qlonglong(emp)}, {kBloqModulo, QStringLiteral("ValidarPeriodo")})
        < 0)
        return;
    retFecha = QDateTime();
    bloqueo = false;
    num = 0;
    const QDateTime ahora = QDateTime::currentDateTime();
    cAuditoria().Agregar(emp, ahora, 0, 62, 0, true, ahora.date(), QStringLiteral("0"), QStringLiteral("0"));
}

int BloqueoTerminal::verificaBloqueo(long emp, long nomina, long ccto, long depto, long clase, long turno, int& num,
                                     const QDateTime& punch, QDateTime& retFecha, int minutos, bool& bloqueo)
{
    mensaje.clear();
    aviso.clear();
    observacion.clear();
    if (ConfigEmpresa().BLOQ_RET == 0) return 0;
    if (m_periodos.exento(emp, nomina, ccto, depto, clase, turno)) return 0;
    const int k = m_periodos.buscar(punch.date());
    if (k == 0) {
        mensaje = QStringLiteral("No se han configurados las fechas de corte para el bloqueo de retardos.");
        aviso = QStringLiteral("Verifique el menú ") + kv::menu::ruta::BloqueoRetardos + QStringLiteral(".");
        return -1;
    }
    const PeriodosBloqueo::Periodo& p = m_periodos.renglon(k);
    if (num >= p.maximo && bloqueo) {
        mensaje = QStringLiteral("No es posible registrar su asistencia, cuenta con ") + QString::number(num)
                  + QStringLiteral(" retardos acumulados en el período ") + bloqFecha(p.inicio) + QStringLiteral(" - ")
                  + bloqFecha(p.fin) + QLatin1Char('.');
        aviso = QStringLiteral("Por favor verifique con Recursos Humanos.");
        return 1;
    }
    const int nuevo = num + 1;
    const bool bloquea = nuevo >= p.maximo;
    if (kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET RET_NUM = ?, RET_FECHA = ")
                              + Sql::sqlDateTime(punch)
                              + (bloquea ? QStringLiteral(", RET_BLOQUEO = ") + Sql::SqlTrue() : QString())
                              + QStringLiteral(" WHERE NTRAB = ?"),
                          {nuevo, qlonglong(emp)}, {kBloqModulo, QStringLiteral("verificaBloqueo")})
        < 0)
        return 0;
    num = nuevo;
    retFecha = punch;
    if (bloquea) {
        bloqueo = true;
        cAuditoria().Agregar(emp, punch, 0, 61, 0, true, punch.date(), QStringLiteral("0"), QStringLiteral("0"));
    }
    observacion = textoRetardo(minutos, nuevo, p.inicio, p.fin);
    return 0;
}

QString BloqueoTerminal::textoRetardo(int minutos, int cuenta, const QDate& inicio, const QDate& fin)
{
    QString s = QStringLiteral("La entrada se registró, con retardo de ");
    const int h = minutos / 60, m = minutos % 60;
    if (h > 0) s += QString::number(h) + QStringLiteral(" hora") + (h == 1 ? QStringLiteral(" ") : QStringLiteral("s "));
    if (m > 0) s += QString::number(m) + QStringLiteral(" minuto") + (m > 1 ? QStringLiteral("s") : QString());
    s += QStringLiteral("\r\ncuenta con ") + QString::number(cuenta) + QStringLiteral(" retardo")
         + (cuenta > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" en el período ") + bloqFecha(inicio)
         + QStringLiteral(" - ") + bloqFecha(fin) + QLatin1Char('.');
    return s;
}

} // namespace kv::devices
