/*
 * Shows who else is signed in to the company database and keeps that list current while a session
 * is open. LogStart() runs a first refresh and starts the timer, whose ticks call Refrescar(), and
 * logClose() stops it and empties the panel. Refrescar() gets its rows from the static Listar(),
 * which does the query and marks the rows that count. The widget shows itself when at least one
 * row counts, and the signal cambio carries the number to listeners.
 */
#include "core/ui/ctl_Usuarios.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/tUsuarios.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

ctl_Usuarios::ctl_Usuarios(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl_Usuarios1"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(new QLabel(QStringLiteral("Usuarios conectados"), this));
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Usuario"), QStringLiteral("Equipo"), QStringLiteral("Desde")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_grid);
    m_timer.setInterval(kIntervaloMs);
    connect(&m_timer, &QTimer::timeout, this, &ctl_Usuarios::Refrescar);
    setVisible(false);
}

// Returns false only when the query fails, so an empty list with true means nobody is signed in.
// The 99-row cap applies before the counted flag is looked at, so uncounted rows use up places
// too.
bool ctl_Usuarios::Listar(nConnection& c, int ownUser, QList<Sesion>& out)
{
    out.clear();
    // One sign-in row per user and workstation (record locks carry a LOCK text). On the server a
    // row counts only while a session of that workstation is connected to this database: a
    // workstation that crashed leaves its row behind.
    QString sql = QStringLiteral(
        "SELECT UL.USUARIO_ID, UL.COMPUTER_ID, UL.Fecha, UD.NOMBRE FROM [USUARIOS LOCKS] AS UL "
        "LEFT JOIN [USUARIOS DERECHOS] AS UD ON UD.USUARIO_ID = UL.USUARIO_ID "
        "WHERE UL.LOCK = ''");
    // COMPUTER_ID is cut to kNombreSesion characters because it is compared with the
    // application_name of the live sessions; a longer name would otherwise find no match.
    if (c.provider() == nProviderPostgres)
        sql += QStringLiteral(" AND LEFT(UL.COMPUTER_ID, %1) IN (SELECT application_name FROM pg_stat_activity "
                              "WHERE datname = current_database())")
                   .arg(tUsuarios::kNombreSesion);
    sql += QStringLiteral(" ORDER BY UL.COMPUTER_ID, UL.USUARIO_ID");
    nRecordset rs = c.open(sql);
    if (!rs.ok()) {
        ManejaError(QStringLiteral("ctl_Usuarios"), QStringLiteral("LogStart"), sql, false);
        return false;
    }
    for (; !rs.eof() && out.size() < kMaxRenglones; rs.moveNext()) {
        Sesion s;
        s.usuario = int(rs.toLong(QStringLiteral("USUARIO_ID")));
        // The LEFT JOIN keeps sign-ins without a user row; their NOMBRE is null, so they are
        // listed but not counted.
        const bool known = !rs.isNull(QStringLiteral("NOMBRE"));
        s.nombre = known ? rs.text(QStringLiteral("NOMBRE")).trimmed() : QStringLiteral("Usuario desconocido");
        s.equipo = rs.text(QStringLiteral("COMPUTER_ID"));
        s.fecha = rs.toDateTime(QStringLiteral("Fecha")).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        s.cuenta = known && s.usuario > 0 && s.usuario != ownUser;
        out.append(s);
    }
    return true;
}

void ctl_Usuarios::Refrescar()
{
    QList<Sesion> list;
    // The connection test comes first so that kv::cnn() is not used without a company connection.
    // A missing connection leaves m_bError false; a failed query sets it, which keeps LogStart()
    // from starting the timer.
    if (!kv::hasCompanyConnection() || !Listar(kv::cnn(), Usuario().USER_ID, list)) {
        m_bError = kv::hasCompanyConnection();
        m_timer.stop();
        m_count = 0;
        setVisible(false);
        emit cambio(0);
        return;
    }
    m_bError = false;
    m_grid->setRowCount(0);
    m_count = 0;
    for (const Sesion& s : list) {
        if (!s.cuenta) continue;
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(s.nombre));
        m_grid->setItem(r, 1, new QTableWidgetItem(s.equipo));
        m_grid->setItem(r, 2, new QTableWidgetItem(s.fecha));
        ++m_count;
    }
    setVisible(m_count > 0);
    emit cambio(m_count);
}

void ctl_Usuarios::LogStart()
{
    Refrescar();
    if (!m_bError) m_timer.start();
}

void ctl_Usuarios::logClose()
{
    m_timer.stop();
    m_count = 0;
    m_grid->setRowCount(0);
    setVisible(false);
    emit cambio(0);
}
