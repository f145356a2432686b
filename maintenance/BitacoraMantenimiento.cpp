#include "maintenance/BitacoraMantenimiento.h"

namespace kv::maintenance {

void BitacoraMantenimiento::Limpiar()
{
    m_renglones.clear();
    m_total = m_hechos = 0;
    m_ticks = 0;
}

void BitacoraMantenimiento::AgregaInfo(const QString& texto, qint64 total)
{
    Renglon r;
    r.texto = m_estilo == EstiloBitacora::Traspasa ? QStringLiteral("Traspasando: ") + texto.toUpper() : texto;
    r.registros = QString::number(total);
    m_renglones.append(r);
    m_hechos = 0;
    m_total = total;
    if (m_estilo == EstiloBitacora::Traspasa) m_ticks = 0;
    cambio(true);
}

void BitacoraMantenimiento::AgregaInfo(const QString& texto, const QString& segundo)
{
    m_renglones.append({texto, segundo});
    if (m_estilo == EstiloBitacora::Respaldo) m_hechos = m_ticks = 0;
    cambio(true);
}

bool BitacoraMantenimiento::ActualizaInfo()
{
    if (m_renglones.isEmpty() || m_estilo == EstiloBitacora::ExpYear || m_estilo == EstiloBitacora::Recupera)
        return false;
    ++m_hechos;
    if (++m_ticks <= kPasosPorRefresco) return false;
    m_ticks = 0;
    m_renglones.last().registros = QString::number(m_hechos) + QLatin1Char('/') + QString::number(m_total);
    cambio(false);
    return true;
}

void BitacoraMantenimiento::TerminaInfo()
{
    if (m_renglones.isEmpty()) return;
    m_renglones.last().registros = QString::number(m_total);
    cambio(false);
}

void BitacoraMantenimiento::cambio(bool nuevo)
{
    if (alCambiar) alCambiar(filas(), nuevo);
}

QString TextoTiempo(qint64 segundos)
{
    if (segundos < 0) segundos = 0;
    return QStringLiteral("Tiempo %1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg(segundos / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

bool QuedaAbierta(const QString& nombreVentana, const QStringList& propias)
{
    static const QStringList comunes = {QStringLiteral("MDIMain"), QStringLiteral("MDI_UP"), QStringLiteral("cHelp"),
                                        QStringLiteral("MENU_NOMINA")};
    return comunes.contains(nombreVentana) || nombreVentana.contains(QLatin1String("LOGIN"))
        || propias.contains(nombreVentana);
}

QStringList VentanasPropias(const QString& ventana)
{
    if (ventana == QLatin1String("UT_REPARAR") || ventana == QLatin1String("UT_EXP_YEAR"))
        return {ventana, QStringLiteral("UT_RECUPERA")};
    return {ventana};
}

QString AvisoUsuariosConectados(int usuarios)
{
    if (usuarios <= 0) return {};
    return QStringLiteral("No puede continuar con la operación.\nExisten otros usuarios conectados a la base de datos.");
}

} // namespace kv::maintenance
