/*
 * Edits the people of [Catalogo Empleados Asistencia] one record at a time and prints them as a
 * list. The bar drives the work: nBarra1_Leer completes the controls for the record read, and
 * nBarra1_Grabar builds and runs the statement that saves it. The name is stored as one text but
 * edited in three boxes, so SetNombre splits it and stxtNombre_Modificado joins it again. While
 * code rather than the user fills the controls, m_leyendo is raised so that their change handlers
 * do nothing.
 */
#include "personnel/VAR_EMPSINNOMINA.h"

#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "personnel/HuellaDigital.h"
#include "personnel/VA_EMPLEADOS.h"

#include <QCloseEvent>
#include <QResizeEvent>

using kv::personnel::HuellaDigital;
using kv::personnel::HuellasEmpleado;

namespace {
const QString kSinNominaModulo = QStringLiteral("VAR_EMPSINNOMINA");
const QString kSinNominaTabla = QStringLiteral("Catalogo Empleados Asistencia");
} // namespace

VAR_EMPSINNOMINA::VAR_EMPSINNOMINA(QWidget* parent) : QWidget(parent)
{
    setObjectName(kSinNominaModulo);
    setWindowTitle(QStringLiteral("Empleados que no están en nómina"));
    // Decides what the columns FIRD and FIRI hold for this window: plain text edited in nText3 and
    // nText4, or finger templates handled by m_huella. Showing, reading and saving must all follow
    // the same choice.
    m_edicion31 = Insta::swEmpresa == Insta::kEdicion31;
    ui::Constructor b(this);

    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_clave = b.texto(this, {"nGetID", nText::GetId, "Clave", 800, 120, 180, 2000, 7, "EmpCve"});
    m_clave->setCatalogo(QStringLiteral("EMPSINNOMINA"));
    m_frLabel = b.marco(this, {"frLabel", "", 2500, 120, 3000, 420, frCaptionNone});
    b.etiqueta(m_frLabel, {"nLabel1", "ALTA: Nuevo registro", 60, 90, 2800});
    m_frLabel->hide();

    b.etiquetas(this, {{"", "Apellido paterno", 120, 720, 2700}, {"", "Apellido materno", 2900, 720, 2700},
                       {"", "Nombre(s)", 5680, 720, 2700}});
    for (int i = 0; i < 3; ++i) {
        m_nombre[i] = b.texto(this, {QStringLiteral("stxtNombre_%1").arg(i), nText::Alfabetico, "", 0, 120 + 2780 * i, 990, 2700, 40});
        m_nombre[i]->setProperty("EditMayusculas", true);
        connect(m_nombre[i], qOverload<>(&nText::Modificado), this, [this, i] { stxtNombre_Modificado(i); });
    }
    // the whole name as stored; the three boxes above edit it
    m_text1 = b.texto(this, {"nText1", nText::Alfabetico, "", 0, 120, 1400, 2000, 50, "EmpNombre"});
    m_text1->hide();
    m_activo = b.casilla(this, {"nCheck1", "Activo", 120, 1440, 1200});
    m_terminal = b.texto(this, {"nText2", nText::Catalogos, "Terminal", 900, 1500, 1420, 3600, 0, "EmpTerminal"});
    m_terminal->setCatalogo(QStringLiteral("TERMINALES"));
    m_text3 = b.texto(this, {"nText3", nText::Alfabetico, "Unidad administrativa", 2300, 120, 1860, 8200, 0});
    m_text4 = b.texto(this, {"nText4", nText::Alfabetico, "Período de realización", 2300, 120, 2260, 8200, 0});

    m_frame3 = b.marco(this, {"Frame3", "", 120, 2700, 6900, 3800, frCaptionNone});
    // The key is passed as a function, not a value, so that it is read from the bar when needed
    // and follows the current record.
    m_huella = new HuellaDigital(b, m_frame3, [this] { return qint64(m_barra->Registro()); }, m_barra, kSinNominaModulo);
    m_huella->lblNota->hide();
    m_barra->move(ui::px(120), ui::px(6600));
    b.terminar();

    for (nText* t : {m_text3, m_text4}) t->setVisible(m_edicion31);
    m_frame3->setVisible(ConfigEmpresa().BATCH_CAM > 1);
    // One permission governs both changing records through the bar and adding new keys from the
    // catalogue.
    const bool puede = Usuario().Permiso(1);
    m_barra->EnableMODIFICAR(puede);
    m_clave->setEditCatalogoNuevos(puede);

    connect(m_activo, &nCheck::Click, this, [this] {
        if (!m_leyendo) m_barra->setModificado(true);
    });
    for (nText* t : {m_text3, m_text4})
        connect(t, qOverload<>(&nText::Modificado), this, [this] {
            if (!m_leyendo) m_barra->setModificado(true);
        });
    connect(m_barra, &nBarra::Leer, this, &VAR_EMPSINNOMINA::nBarra1_Leer);
    connect(m_barra, &nBarra::Grabar, this, &VAR_EMPSINNOMINA::nBarra1_Grabar);
    connect(m_barra, &nBarra::Imprimir, this, &VAR_EMPSINNOMINA::Reporte);
    // The three name boxes are tied to no column, so they have to be refilled from nText1 by hand
    // here.
    connect(m_barra, &nBarra::Baja, this, [this](bool&) {
        SetNombre(m_text1->Text().toString());
        m_clave->setFocus(Qt::OtherFocusReason);
    });

    // Done after the connections, so that any event raised from here on finds its handler.
    m_barra->setAdoTabla(kSinNominaTabla);
    m_barra->InitData();
}

// Splits a stored name into the two surnames and the given names. For each surname it cuts at the
// first slash left in the text, and at the first space only if there is no slash: "DE LA
// CRUZ/LOPEZ/ANA MARIA" keeps "DE LA CRUZ" together, while "PEREZ LOPEZ ANA MARIA" is cut at its
// first two spaces. What remains goes to the third box, so a single word lands there and an empty
// name clears all three.
void VAR_EMPSINNOMINA::SetNombre(const QString& nombre)
{
    // nBarra1_Leer calls this with the flag already raised; restoring the old value instead of
    // clearing it keeps the rest of that load protected.
    const bool antes = m_leyendo;
    m_leyendo = true;
    QString resto = nombre.toUpper().trimmed();
    QString partes[3];
    for (int k = 0; k < 2; ++k) {
        int p = resto.indexOf(QLatin1Char('/'));
        if (p < 0) p = resto.indexOf(QLatin1Char(' '));
        if (p < 0) break;
        // The part still carries its separator when it reaches QuitarCodigos below.
        partes[k] = resto.left(p + 1);
        resto = resto.mid(p + 1).trimmed();
    }
    partes[2] = resto;
    for (int k = 0; k < 3; ++k) {
        VA_EMPLEADOS::QuitarCodigos(partes[k]);
        m_nombre[k]->setText(partes[k]);
        m_nombre[k]->setModificado(false);
    }
    m_leyendo = antes;
}

void VAR_EMPSINNOMINA::stxtNombre_Modificado(int index)
{
    if (m_leyendo) return;
    // The label is shown only for a new record, so this marks the bar just for existing ones.
    // isHidden tells whether the label itself was hidden, whereas isVisible would also be false
    // while the window is not on screen.
    if (m_frLabel->isHidden()) m_barra->setModificado(true);
    // The texts set below could raise Modificado again; the flag makes that nested call return at
    // once.
    m_leyendo = true;
    QString t = m_nombre[index]->Text().toString().toUpper();
    m_nombre[index]->setText(VA_EMPLEADOS::QuitarCodigos(t));
    m_nombre[index]->setModificado(true);
    // Joined with slashes, which SetNombre looks for before spaces, so surnames of several words
    // come apart in the same places when read back. An empty box still leaves its slash and keeps
    // the others in position.
    m_text1->setText(m_nombre[0]->Text().toString() + QLatin1Char('/') + m_nombre[1]->Text().toString() + QLatin1Char('/') +
                     m_nombre[2]->Text().toString());
    m_text1->setModificado(true);
    m_leyendo = false;
}

void VAR_EMPSINNOMINA::nBarra1_Leer(nRecordset& rs, int&)
{
    m_leyendo = true;
    SetNombre(m_text1->Text().toString());
    // Without a row there is nothing to read from rs, so the new-record branch uses defaults only.
    const bool nuevo = rs.eof() || m_barra->isNewRecord();
    m_frLabel->setVisible(nuevo);
    QString fird, firi;
    if (nuevo) {
        m_activo->setValue(true);
        // Proposes the terminal of the last record saved in this window, but only where the field
        // is empty.
        if (m_terminal->Text().toString().isEmpty() && m_ultimaTerminal.isValid()) m_terminal->setText(m_ultimaTerminal);
        m_text3->setText(QString());
        m_text4->setText(QString());
    } else {
        m_activo->setValue(rs.toLong(QStringLiteral("EmpActivo")) == 1);
        fird = rs.text(QStringLiteral("FIRD"));
        firi = rs.text(QStringLiteral("FIRI"));
        m_text3->setText(fird);
        m_text4->setText(firi);
    }
    // Cleared after the texts are set, because nBarra1_Grabar passes these marks on to tell edited
    // fields from loaded ones.
    for (nText* t : {m_text3, m_text4}) t->setModificado(false);
    // Each record shows its own templates; whatever was enrolled for the one before is dropped.
    if (m_edicion31) m_huella->cargar(QString(), QString());
    else m_huella->cargar(fird, firi);
    m_leyendo = false;
}

void VAR_EMPSINNOMINA::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    // The statement is built and run here through tSqlMake, so no text is handed back in ssql.
    ssql.clear();
    tSqlMake m;
    m.Inicializa(kSinNominaTabla, esUpdate == tSqlMake::Update ? tSqlMake::Update : tSqlMake::Insert);
    m.AddKey(QStringLiteral("EmpCve"), qlonglong(m_barra->Registro()));
    m.Add(m_text1);
    // Inactive is stored as 2, not 0; nBarra1_Leer and Reporte take any value other than 1 as
    // inactive.
    m.Add(QStringLiteral("EmpActivo"), m_activo->Value() ? 1 : 2);
    m.Add(m_terminal);
    if (m_edicion31) {
        m.Add(QStringLiteral("FIRD"), m_text3->Text().toString(), m_text3->isModificado());
        m.Add(QStringLiteral("FIRI"), m_text4->Text().toString(), m_text4->isModificado());
    } else {
        // Only templates enrolled for this record are written; stored ones stay as they are.
        HuellasEmpleado& h = m_huella->huellas();
        const bool der = h.capturada(HuellasEmpleado::ManoDerecha), izq = h.capturada(HuellasEmpleado::ManoIzquierda);
        // An insert always names both columns, even with no finger enrolled; an update names only
        // the hand captured now.
        if (der || esUpdate != tSqlMake::Update) m.Add(QStringLiteral("FIRD"), h.FIRD(), der);
        if (izq || esUpdate != tSqlMake::Update) m.Add(QStringLiteral("FIRI"), h.FIRI(), izq);
    }
    // On failure the handler leaves before grabadas, so the templates are not reported as saved,
    // and the new-record label stays as it was.
    if (m.Execute(true, false) < 0) {
        cancel = true;
        return;
    }
    if (!m_edicion31) m_huella->huellas().grabadas();
    m_ultimaTerminal = m_terminal->Text();
    m_frLabel->hide();
}

void VAR_EMPSINNOMINA::Reporte()
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT empcve,empNombre,empactivo,empterminal FROM [Catalogo Empleados Asistencia] ORDER BY EmpCve ASC"), {},
        kv::sql::Donde(kSinNominaModulo, QStringLiteral("Reporte")));
    // Leaves before IniciaReporte, so a failed query starts no report.
    if (!rs.ok()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de empleados que no están en nómina"));
    p.AgregaEncabezado(QStringLiteral("Empleado  Nombre                                                 Activo Terminal"));
    p.AgregaEncabezado(QString());
    for (; !rs.eof(); rs.moveNext()) {
        // These widths and positions go with the spacing of the heading above; change them
        // together.
        p.Imprime(QString::number(rs.toLong(QStringLiteral("empcve"))), 8);
        p.Imprime(rs.text(QStringLiteral("empNombre")), 54);
        p.Imprime(rs.toLong(QStringLiteral("empactivo")) == 1 ? QStringLiteral("Sí") : QStringLiteral("No"), 2, 68);
        p.Imprime(QString::number(rs.toLong(QStringLiteral("empterminal"))), 7, 74);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void VAR_EMPSINNOMINA::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Keeps the bar at the bottom edge whatever the height, replacing the vertical position given
    // in the constructor.
    m_barra->move(m_barra->x(), height() - m_barra->height());
}

void VAR_EMPSINNOMINA::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
