#include "devices/terminales/PRO_LECTRJ_DISECOM.h"

#include "controls/nGrid.h"
#include "core/ILectorHuellas.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/RelojTerminal.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace kv::devices {

namespace {
const QString kDisecomFecha = QStringLiteral("yyyy/MM/dd HH:mm:ss"); // sorts as text
} // namespace

PRO_LECTRJ_DISECOM::PRO_LECTRJ_DISECOM(QWidget* parent) : PRO_LECCOM(parent)
{
    setObjectName(QStringLiteral("PRO_LECTRJ_DISECOM"));
    m_modulo = QStringLiteral("PRO_LECTRJ_DISE"); // errors go under the designed screen's name
    cara = std::make_unique<CaraDisenada>(this, QStringLiteral("Últimos consumos"));
    delete findChild<QLabel*>(QStringLiteral("Label1")); // the face has its own bottom strip
    lblNumTar->setGeometry(330, 134, 100, 40);
    lblAnt->hide(); // no seniority line on this screen
    struct Sitio {
        QWidget* w;
        QRect r;
    };
    const Sitio sitios[] = {{findChild<QLabel*>(QStringLiteral("lblCapNombre")), {10, 60, 440, 20}},
                            {slblEmpleado, {10, 80, 440, 40}},
                            // room for four lines at 28 pt beside the photo: the longest refusals read whole
                            {slblMensaje, {10, 125, 440, 200}},
                            {findChild<QLabel*>(QStringLiteral("lblCapObs")), {10, 332, 440, 20}},
                            {lblObs, {10, 354, 640, 80}},
                            {sFoto, {460, 60, 190, 230}}};
    for (const Sitio& s : sitios) {
        if (!s.w) continue;
        s.w->setParent(cara->Ventana);
        s.w->setGeometry(s.r);
        s.w->show();
    }
    nGrid& g = *cara->nGrid1;
    g.setCols(4);
    const char* titulos[] = {"Clave", "Nombre", "Fecha", "Consumo"};
    // number, date and "Consumo" as wide as their texts; the name takes what the list has left
    const QFontMetrics fm(g.surface()->font()); // the font the cells are drawn in
    const int clave = fm.horizontalAdvance(QStringLiteral("Clave")) + 10;
    const int fecha = fm.horizontalAdvance(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59)).toString(kDisecomFecha)) + 10;
    const int consumo = fm.horizontalAdvance(QStringLiteral("Consumo")) + 10;
    const int nombre = qMax(60, g.width() - 2 - g.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - clave - fecha - consumo);
    const int anchos[] = {clave, nombre, fecha, consumo};
    for (int c = 0; c < 4; ++c) {
        g.setColHeader(c + 1, QString::fromUtf8(titulos[c]));
        g.setColWidth(c + 1, anchos[c]);
    }
    ConfigEmpresa().Leer();
    abreLector();
    cara->abrir();
    CargarConsumos();
}

PRO_LECTRJ_DISECOM::~PRO_LECTRJ_DISECOM() = default;

void PRO_LECTRJ_DISECOM::tmrSec_Timer()
{
    PRO_LECCOM::tmrSec_Timer();
    // A finger on the sensor starts a reading while nothing is shown.
    if (m_huellaLista && !m_ocupado && cara && cara->Ventana->isHidden() && m_lector->dedoPresente()) {
        m_ocupado = true;
        pasada();
        m_ocupado = false;
    }
}

void PRO_LECTRJ_DISECOM::cambioDeDia()
{
    if (!cara) return; // the frame's first tick comes before the face exists
    cara->recargaCumpleanos();
    CargarConsumos();
}

void PRO_LECTRJ_DISECOM::ReiniciaControles()
{
    PRO_LECCOM::ReiniciaControles();
    if (cara) cara->reinicia();
}

void PRO_LECTRJ_DISECOM::alEmpezar()
{
    ConfigEmpresa().Leer(); // a changed meal window applies to this reading
}

bool PRO_LECTRJ_DISECOM::leeEntrada(qlonglong n, long& emp, long& tarjeta, bool& porTarjeta)
{
    const int modo = ConfigEmpresa().BATCH_CAM;
    if (modo == 0 || modo == 1) return PRO_LECCOM::leeEntrada(n, emp, tarjeta, porTarjeta);
    porTarjeta = false;
    // Only a finger may come without a number; a typed 0 resets the screen.
    if (n == 0 && (modo != 3 || !stxtEmpleado->text().trimmed().isEmpty())) {
        ReiniciaControles();
        return false;
    }
    if (modo == 2) {
        emp = long(n); // the finger is checked once the employee's row is read
    } else if (modo == 3) {
        emp = BuscaHuella();
        if (emp == 0) emp = BuscaHuellaSA();
        if (m_lector) m_lector->abrir(kv::ILectorHuellas::DispositivoAuto);
        if (emp == -1) {
            falloHuella(QStringLiteral("Por favor intente registrarse de nuevo"), QStringLiteral("Fallo la lectura de huella"));
            return false;
        }
        if (emp == 0) {
            falloHuella(QString(), QStringLiteral("Huella digital no identificada"));
            return false;
        }
    } else {
        emp = 0;
    }
    return true;
}

void PRO_LECTRJ_DISECOM::falloHuella(const QString& obs, const QString& msg)
{
    colorTerminal(lblObs, QColor(255, 0, 0));
    if (!obs.isEmpty()) lblObs->setText(obs);
    MsgError(msg);
}

void PRO_LECTRJ_DISECOM::alIdentificar()
{
    cara->muestraPanel(stxtEmpleado->text(), lblNumTar->text());
}

// A typed number alone would let anyone who knows it take a meal in the employee's name: with
// fingerprints configured for typed numbers (mode 2) the finger must match that employee.
bool PRO_LECTRJ_DISECOM::verificaPersona(nRecordset& rs)
{
    if (ConfigEmpresa().BATCH_CAM != 2) return true;
    switch (VerificarHuellas(rs.text(QStringLiteral("FIRD")), rs.text(QStringLiteral("FIRI")))) {
    case 0: return true;
    case 1:
        falloHuella(QStringLiteral("Por favor pase a recursos humanos a"),
                    QStringLiteral("No hay huellas digitales registradas para este empleado"));
        return false;
    case 2: falloHuella(QString(), QStringLiteral("Huella digital no identificada")); return false;
    default:
        falloHuella(QStringLiteral("Por favor intente registrarse de nuevo"), QStringLiteral("Fallo la lectura de huella"));
        return false;
    }
}

void PRO_LECTRJ_DISECOM::sinEntrada()
{
    colorTerminal(slblMensaje, QColor(255, 0, 0), 29);
    slblMensaje->setText(QStringLiteral("NO REGISTRÓ SU ENTRADA A LA EMPRESA"));
    colorTerminal(lblObs, QColor(0, 0, 0));
    lblObs->setText(QStringLiteral("Por favor pase a registrar su entrada"));
}

void PRO_LECTRJ_DISECOM::alConsumir(long emp, const QDateTime& cuando)
{
    agregaConsumo(emp, slblEmpleado->text(), cuando);
    nGrid& g = *cara->nGrid1;
    if (g.Rows() > 0) g.SortColumn(3, false, 1, g.Rows());
}

void PRO_LECTRJ_DISECOM::agregaConsumo(long emp, const QString& nombre, const QDateTime& cuando)
{
    nGrid& g = *cara->nGrid1;
    const long fila = g.Rows() + 1;
    g.setRows(fila);
    g.setTextMatrix(fila, 1, qlonglong(emp));
    g.setTextMatrix(fila, 2, nombre);
    g.setTextMatrix(fila, 3, cuando.toString(kDisecomFecha));
    g.setTextMatrix(fila, 4, 1);
}

void PRO_LECTRJ_DISECOM::CargarConsumos()
{
    if (!cara) return;
    nGrid& g = *cara->nGrid1;
    g.setReDraw(false);
    g.Clear();
    const QDate hoy = terminal::ahora().date();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT MA.AUD_EMPCVE, MA.AUD_FECHA, CE.NNOM FROM [MOVIMIENTOS AUDITORIA] AS MA "
                                                  "INNER JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.AUD_EMPCVE "
                                                  "WHERE MA.AUD_TIPOMOV = 2 AND MA.AUD_FECHAPROC = ")
                                       + Sql::sqlDate(hoy) + QStringLiteral(" ORDER BY MA.AUD_FECHA DESC"),
                                   {}, {m_modulo, QStringLiteral("CargarConsumos")});
    for (int n = 0; rs.ok() && !rs.eof() && n < 30; rs.moveNext(), ++n)
        agregaConsumo(long(rs.toLong(QStringLiteral("AUD_EMPCVE"))),
                      rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                      rs.toDateTime(QStringLiteral("AUD_FECHA")));
    if (g.Rows() > 0) g.SortColumn(3, false, 1, g.Rows());
    g.setReDraw(true);
}

} // namespace kv::devices
