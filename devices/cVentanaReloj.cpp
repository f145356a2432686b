/*
 * Lets the user edit one clock of the catalogue and try its connection before saving. The
 * constructor builds the controls that the clock kind needs and BuscaRegistro fills them from the
 * stored row; leerCampos takes them back into m_c, which both Aceptar and the connection tests
 * work from. Tests follow the selected tab, not the saved settings: empezarPrueba locks the
 * buttons, probarConexion connects a temporary driver and resultadoPrueba shows the outcome.
 * Callers open the window through mostrar, which returns the key and whether it was cancelled.
 */
#include "devices/cVentanaReloj.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "devices/Anviz_SDK.h"
#include "core/Kiosko.h"
#include "devices/RSI_WZ.h"
#include "devices/Suprema_SDK.h"
#include "devices/ZK_WZ.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/CamposVentana.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::devices {

namespace {
// Besides being the status text, this is compared with the kiosk's answer in probarKiosko, so a
// change of wording here makes that test fail. ProductoNombre likewise looks for "Falló" in the
// caption.
const QString kExito = QStringLiteral("Conexión exitosa!");
const QString kFallo = QStringLiteral("Falló conexión");

// The help-bar text of a field.
void ayuda(nText* t, const QString& texto)
{
    // The signal passes its string by reference and the handler fills it in. The field is also the
    // context object, so the connection ends when the field is destroyed.
    QObject::connect(t, &nText::HelpText, t, [texto](QString& s) { s = texto; });
}

// Some fields exist only for certain kinds, such as the serial number, which HandPunch lacks. A
// missing one reads as empty text, so leerCampos needs no case for it.
QString textoDe(nText* t)
{
    return t ? t->Text().toString() : QString();
}

bool limiteValido(long n)
{
    if (n >= 1 && n <= 15000) return true;
    kv::MsgBox(QStringLiteral("Debe de especificar un valor entre 1 y 15,000."), kv::vbInformation);
    return false;
}

// Text that is not a number gives 0 and decimals are cut off, so 12.7 reads as 12. A missing field
// also gives 0.
long numeroDe(nText* t)
{
    return t ? long(t->Text().toDouble()) : 0;
}

// The fields of the SQL tab: caption and help-bar text.
const char* const kCamposSql[][2] = {
    {"Servidor:", "Nombre del servidor (incluye ruta)."},
    {"Base datos:", "Nombre de la Base de datos."},
    {"Usuario:", "Clave de usuario con permiso para acceder al Servidor y su Base de datos."},
    {"Password:", "Password del usuario."},
    {"Id Reloj:", "Id Reloj del cual se filtraran sus checadas."},
    {"Tabla:", "Nombre de la Tabla de la Base de datos."},
    {"Campo IdReloj", "Nombre del campo IdReloj de la Tabla."},
    {"Campo IdTrab.", "Nombre del campo IdTrabajador de la Tabla."},
    {"Campo FechaH", "Nombre del campo FechaHora de la Tabla."},
};
} // namespace

// The controls must exist before anything is loaded, so construir comes first. Kinds 7 and 8 take
// their wait from a register setting shared by the family, not from the clock's row. A key of 0
// asks for the next new key; if none is returned it stays 0, and BuscaRegistro then runs with
// that.
cVentanaReloj::cVentanaReloj(int tipo, quint8 clave, QWidget* parent) : QDialog(parent)
{
    m_c.tipo = tipo;
    m_c.clave = clave;
    setWindowFlag(Qt::FramelessWindowHint);
    construir();

    // Load: lists, the family's wait setting, the key of a new clock, the row.
    if (tipo == 7 || tipo == 8)
        txtEspera->setText(RutinasAsistencia::RegisterGet(tipo == 7 ? QStringLiteral("SUPREMATE") : QStringLiteral("STA2TE")));
    if (clave == 0) {
        const QVariant nueva = Relojes::ClaveNuevaRelojes(QStringLiteral("rel_cve"), QStringLiteral("Relojes"), quint8(tipo), 0);
        clave = nueva.isValid() ? quint8(nueva.toInt()) : 0;
    }
    BuscaRegistro(clave);
}

void cVentanaReloj::construir()
{
    const int tipo = m_c.tipo;
    const bool hp = tipo == 1;
    setWindowTitle(hp ? QStringLiteral("Catálogo de relojes RSI Hand Punch") : QStringLiteral("Catálogo de relojes BIONET"));
    ui::Constructor b(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 6, 10, 10);

    m_caption = b.etiqueta(this, {"", tipo == 1   ? QStringLiteral("Relojes HandPunch")
                                      : tipo == 5 ? QStringLiteral("Relojes Bionet")
                                      : tipo == 7 ? QStringLiteral("Relojes BioLite Net")
                                                  : QStringLiteral("Relojes STA2")});
    m_caption->setMinimumHeight(ui::px(960) / 2);
    ArrastraForma::instalar(this, m_caption);
    v->addWidget(m_caption);

    auto* g = new QGridLayout;
    // The key looks up the catalogue's clocks of this window's kind (a key of another kind is a
    // new clock here) and takes keys that are not in it yet. Zero stays zero: it is the key of a
    // new clock when every key is taken, never "the first clock".
    txtClave = b.texto(this, {"", nText::Catalogos, "Clave", 1800, 0, 0, 0, 3});
    txtClave->setCatalogo(QStringLiteral("RELOJES"));
    txtClave->setCatRestriccion(QStringLiteral("[Rel_Tipo] = %1").arg(tipo));
    txtClave->setEditCatalogoNuevos(true);
    txtClave->setEditPermiteCero(true);
    m_nuevo = b.etiqueta(this, {"", "Registro nuevo"});
    // HandPunch descriptions take 30 characters in either case, the other kinds 15 in capitals.
    // leerCampos applies the same limit again to the text it reads.
    txtDescripcion = b.texto(this, {"", nText::Alfabetico, "Descripción", 1800, 0, 0, 0, hp ? 30.0 : 15.0});
    txtDescripcion->setEditMayusculas(!hp);
    if (tipo == 5) {
        ayuda(txtClave, QStringLiteral("Clave del Reloj."));
        ayuda(txtDescripcion, QStringLiteral("Descripción del Reloj."));
    }
    g->addWidget(txtClave, 0, 0);
    g->addWidget(m_nuevo, 0, 1);
    g->addWidget(txtDescripcion, 1, 0, 1, 2);
    if (!hp) {
        txtSerie = b.texto(this, {"", nText::Alfabetico, "Número de serie", 1800, 0, 0, 0, 15});
        txtPassword = b.texto(this, {"", nText::numeros, "Password", 1800, 0, 0, 0, 10});
        g->addWidget(txtSerie, 2, 0, 1, 2);
        g->addWidget(txtPassword, 3, 0, 1, 2);
    }
    v->addLayout(g);
    connect(txtClave, &nText::Validar, this, [this](QVariant& value, bool& cancel) {
        const qint64 k = value.toLongLong();
        if (k < 0 || k > 255) {
            // Keys are bytes: a larger number would silently open another clock.
            kv::MsgBox(QStringLiteral("La clave del reloj debe ser un número de 0 a 255."), kv::vbExclamation);
            cancel = true;
            return;
        }
        // BuscaRegistro refills the window from the row of the accepted key, so edits made under
        // the previous key are replaced.
        BuscaRegistro(quint8(k));
    });

    v->addWidget(construirPestanas(b), 1);

    construirOpciones(b, v);

    // Test, status and the two indicators.
    auto* prueba = new QHBoxLayout;
    btnProbar = b.boton(this, {"", "Probar cone&xión"});
    m_ok = CamposVentana::indicador(this, QColor(0, 192, 0));
    m_falla = CamposVentana::indicador(this, QColor(220, 0, 0));
    m_estado = b.etiqueta(this, {"", "Datos correctos!"});
    m_estado->hide();
    prueba->addWidget(btnProbar);
    if (tipo == 5) {
        btnProducto = b.boton(this, {"", "ProductoNombre"});
        prueba->addWidget(btnProducto);
        connect(btnProducto, &nButton::Click, this, &cVentanaReloj::ProductoNombre);
    }
    prueba->addWidget(m_ok);
    prueba->addWidget(m_falla);
    prueba->addWidget(m_estado, 1);
    v->addLayout(prueba);
    connect(btnProbar, &nButton::Click, this, [this] { Probar(); });

    auto* botones = new QHBoxLayout;
    btnAceptar = b.boton(this, {"", "Aceptar"});
    btnAceptar->setButtonStyle(OkButton);
    btnAceptar->setCaption(QStringLiteral("Aceptar"));
    btnCancelar = b.boton(this, {"", "Cancelar"});
    btnCancelar->setButtonStyle(CancelButton);
    btnCancelar->setCaption(QStringLiteral("Cancelar"));
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    v->addLayout(botones);
    connect(btnAceptar, &nButton::Click, this, [this] { Aceptar(); });
    connect(btnCancelar, &nButton::Click, this, &cVentanaReloj::Cancelar);
    b.terminar();
    // The strip is loaded last because construirPestanas gives it only the names of its frames,
    // before the widgets that carry those names exist.
    m_tabs->FormLoad();
}

// The tabs depend on the kind: network alone for 7 and 8, network and serial for 1, and network,
// serial and SQL for 5. The strip counts them from 1, hence the i + 1 when the frames are
// assigned. The object names set on the widgets below must match the names in the frames array.
QWidget* cVentanaReloj::construirPestanas(ui::Constructor& b)
{
    const int tipo = m_c.tipo;
    const bool hp = tipo == 1;
    const bool serial = tipo == 1 || tipo == 5;
    // Tabs: one frame each, placed by the strip.
    auto* host = new QWidget(this);
    host->setMinimumSize(480, tipo == 5 ? 330 : 120);
    QStringList tabs{QStringLiteral("Comunicación LAN")};
    if (serial) tabs << QStringLiteral("Comunicación serial");
    if (tipo == 5) tabs << QStringLiteral("Conexión SQL");
    m_tabs = b.pestanas(host, QString(), 0, 0, 0, 0, tabs);
    const char* const frames[] = {"fraLan", "fraSerial", "fraSql"};
    for (int i = 0; i < tabs.size(); ++i) m_tabs->setFrame(i + 1, QString::fromUtf8(frames[i]));

    auto* lan = new QWidget(host);
    lan->setObjectName(QStringLiteral("fraLan"));
    auto* ll = new QVBoxLayout(lan);
    txtIp = b.texto(lan, {"", nText::Alfabetico, "Dirección IP", 1800, 0, 0, 0, hp ? 15.0 : 50.0});
    if (hp) txtIp->setEditFiltro(QStringLiteral("0123456789.")); // the readers take a numeric address only
    else txtIp->setToolTip(QStringLiteral("Indique la dirección ip o el dominio."));
    if (tipo == 5) ayuda(txtIp, QStringLiteral("Dirección IP del Reloj."));
    ll->addWidget(txtIp);
    ll->addStretch();

    // The serial frame exists in every window. Suprema and STA-2 talk over the network only: no tab
    // shows their frame, and the port and speed it holds are saved as loaded or defaulted.
    auto* ser = new QWidget(host);
    ser->setObjectName(QStringLiteral("fraSerial"));
    auto* sl = new QGridLayout(ser);
    txtPuerto = b.texto(ser, {"", nText::ComboList, "Puerto", 1800});
    txtVelocidad = b.texto(ser, {"", nText::ComboList, "Velocidad", 1800});
    if (hp) {
        for (int i = 0; i < 8; ++i) txtPuerto->AddItem(QStringLiteral("COM %1").arg(i + 1), i + 1, i);
        for (int s : {1200, 2400, 4800, 9600}) txtVelocidad->AddItem(QString::number(s), s, s);
    } else {
        for (int i = 1; i <= 15; ++i) txtPuerto->AddItem(QStringLiteral("COM %1").arg(i), i, i);
        for (int s : {9600, 115200}) txtVelocidad->AddItem(QString::number(s), s, s);
    }
    sl->addWidget(txtPuerto, 0, 0);
    sl->addWidget(txtVelocidad, 1, 0);
    if (!hp) {
        btnDetectar = b.boton(ser, {"", "Detectar puerto"});
        lblDetectar = b.etiqueta(ser, {});
        sl->addWidget(btnDetectar, 0, 1);
        sl->addWidget(lblDetectar, 1, 1);
        connect(btnDetectar, &nButton::Click, this, &cVentanaReloj::DetectarPuerto);
    }
    // No tab manages this frame, so it would appear on the host together with the window. It is
    // hidden rather than left out because BuscaRegistro and leerCampos use txtPuerto and
    // txtVelocidad without testing for null.
    if (!serial) ser->hide();

    if (tipo == 5) {
        auto* sq = new QWidget(host);
        sq->setObjectName(QStringLiteral("fraSql"));
        auto* ql = new QVBoxLayout(sq);
        // Position is the only link between these fields, m_c.sql and the driver properties listed
        // in probarConexion. Moving an entry of kCamposSql would save and test its text as
        // something else; index 3 must stay the password, which is masked below.
        for (const auto& [caption, texto] : kCamposSql) {
            nText* t = b.texto(sq, {"", nText::Alfabetico, QString::fromUtf8(caption), 1800, 0, 0, 0, 50});
            ayuda(t, QString::fromUtf8(texto));
            txtSql << t;
            ql->addWidget(t);
        }
        txtSql[3]->setPasswordChar(QStringLiteral("*"));
    }
    // eventFilter needs m_tabs, which is already set here, and resizes the strip whenever the host
    // changes size.
    host->installEventFilter(this);
    return host;
}

// Options of kinds 5, 7 and 8, and the wait of the others.
void cVentanaReloj::construirOpciones(ui::Constructor& b, QVBoxLayout* v)
{
    const int tipo = m_c.tipo;
    const bool hp = tipo == 1;
    if (!hp) {
        auto* lim = new QHBoxLayout;
        txtLimite = b.texto(this, {"", nText::numeros, "Borrar los registros cuando las memoria alcancen los", 5200, 0, 0, 0, 4});
        txtLimite->setMinimumWidth(ui::px(5200 + 900)); // the caption and room for the number
        // The entries travel with the field; what is stored is the number the field holds.
        txtLimite->AddItem(QStringLiteral("10% - 3 mil "), QVariant(), 1);
        txtLimite->AddItem(QStringLiteral("30% - 9 mil "), QVariant(), 2);
        txtLimite->AddItem(QStringLiteral("50% - 15 mil "), QVariant(), 3);
        lim->addWidget(txtLimite);
        lim->addWidget(b.etiqueta(this, {"", "Registros"}));
        v->addLayout(lim);
        connect(txtLimite, &nText::Validar, this, [](QVariant& value, bool& cancel) { cancel = !limiteValido(long(value.toDouble())); });
        QList<nCheck*> opciones = b.casillas(this, {{"", "Borrar registros después de Recolectar datos."},
                                                    {"", "Usar para comedor."},
                                                    {"", tipo == 7 ? QStringLiteral("Biolite 2 (Requiere VuzeriRuv)")
                                                                   : QStringLiteral("Reloj Multimedia  (F1500, iFace)")}});
        // The boxes come back in the order they were listed: 0 to 2 for every kind but HandPunch,
        // 3 to 6 for kind 5 alone. BuscaRegistro and leerCampos test each pointer, so a kind can
        // do without some of them. A new box belongs at the end of its list, or these indexes must
        // move with it.
        chkBorrar = opciones[0];
        chkComedor = opciones[1];
        chkMultimedia = opciones[2];
        if (tipo == 5) {
            opciones << b.casillas(this, {{"", "Reloj con función de rostro"},
                                          {"", "Sólo enviar checadas a Kiosko Web Paylorn al recolectar"},
                                          {"", "Importar checadas enviadas a Kiosko Web Paylorn"},
                                          {"", "Conexión SQL"}});
            chkRostro = opciones[3];
            chkSoloKiosko = opciones[4];
            chkImportarKiosko = opciones[5];
            chkSql = opciones[6];
        }
        for (nCheck* c : opciones) v->addWidget(c);
    }
    // The wait has two homes. HandPunch keeps it in the clock's row, through m_c.espera; for kinds
    // 7 and 8 the constructor reads it from the register and Aceptar writes it back.
    if (tipo != 5) {
        txtEspera = b.texto(this, {"", nText::Alfabetico,
                                   hp ? QStringLiteral("Tiempo de espera (segundos), Vacío = Sin tiempo de espera.")
                                      : QStringLiteral("Tiempo de espera (segundos)"),
                                   5200, 0, 0, 0, 3});
        txtEspera->setEditAlfabeticoFiltro(nText::SoloDigitos);
        v->addWidget(txtEspera);
    }
}

// Loads the row of a key into m_c and from there into the controls. The "Registro nuevo" label
// records whether the row was found, and registroNuevo later reads that label to tell
// GuardarConfigReloj what kind of save it is.
void cVentanaReloj::BuscaRegistro(quint8 clave)
{
    const bool encontrado = Relojes::LeerConfigReloj(m_c.tipo, clave, m_c);
    m_nuevo->setVisible(!encontrado);
    txtClave->setText(int(clave));
    txtDescripcion->setText(m_c.descripcion);
    if (txtSerie) txtSerie->setText(m_c.serie);
    if (txtPassword) txtPassword->setText(m_c.password);
    txtIp->setText(m_c.ip);
    txtPuerto->setText(m_c.puerto);
    // A stored port that leaves the list at index 0 is replaced by entry 1.
    if (txtPuerto->ListIndex() == 0) txtPuerto->setListIndex(1);
    txtVelocidad->setText(m_c.velocidad);
    // For a key without a row the limit field is not touched, so it keeps whatever it showed
    // before.
    if (txtLimite && encontrado) txtLimite->setText(double(m_c.limite));
    if (m_c.tipo == 1) txtEspera->setText(m_c.espera);
    const std::pair<nCheck*, bool> casillas[] = {{chkBorrar, m_c.borrar},         {chkComedor, m_c.comedor},
                                                 {chkMultimedia, m_c.multimedia}, {chkRostro, m_c.rostro},
                                                 {chkSoloKiosko, m_c.soloKiosko}, {chkImportarKiosko, m_c.importarKiosko},
                                                 {chkSql, m_c.conexionSql}};
    for (const auto& [c, on] : casillas)
        if (c) c->setValue(on);
    for (int i = 0; i < txtSql.size(); ++i) txtSql[i]->setText(m_c.sql.value(i));

    if (!encontrado) {
        seleccionarTab(TabLan);
    } else if (m_primeraCarga) {
        // Only the first row loaded chooses a tab by its settings; later rows that are found keep
        // the tab the user is on. For kind 5 an address with conexionSql off opens the network
        // tab, and conexionSql on with a server name opens the SQL tab. Everything else opens the
        // serial tab, including conexionSql on without a server, even if there is an address.
        const bool ip = !m_c.ip.trimmed().isEmpty();
        if (m_c.tipo == 5) {
            if (ip && !m_c.conexionSql) seleccionarTab(TabLan);
            else if (!m_c.sql.value(0).trimmed().isEmpty() && m_c.conexionSql) seleccionarTab(TabSql);
            else seleccionarTab(TabSerial);
        } else if (m_c.tipo == 1) {
            seleccionarTab(ip ? TabLan : TabSerial);
        } else {
            seleccionarTab(TabLan);
        }
    }
    // Set again after the read, so m_c carries the requested key whether or not its row was found.
    // mostrar returns this value.
    m_c.clave = clave;
    m_primeraCarga = false;
}

// Copies the controls into m_c, which keeps the old value of whatever the window does not show.
// Aceptar and every test call it first, so a test uses what is typed and not what is stored.
void cVentanaReloj::leerCampos()
{
    // The cast keeps the number intact only from 0 to 255, the range that the Validar handler of
    // txtClave enforces.
    m_c.clave = quint8(numeroDe(txtClave));
    m_c.descripcion = textoDe(txtDescripcion);
    if (m_c.tipo != 1) m_c.descripcion = m_c.descripcion.toUpper().left(15);
    m_c.serie = textoDe(txtSerie);
    // Passing through a number drops leading zeros: 0042 is kept as 42. Zero and blank both become
    // an empty password.
    m_c.password = txtPassword && numeroDe(txtPassword) != 0 ? QString::number(numeroDe(txtPassword)) : QString();
    m_c.ip = textoDe(txtIp);
    m_c.puerto = txtPuerto->Text().toInt();
    m_c.velocidad = txtVelocidad->Text().toInt();
    if (txtLimite) m_c.limite = numeroDe(txtLimite);
    if (m_c.tipo == 1) m_c.espera = textoDe(txtEspera);
    auto on = [](nCheck* c) { return c && c->Value(); };
    m_c.borrar = on(chkBorrar);
    m_c.comedor = on(chkComedor);
    m_c.multimedia = on(chkMultimedia);
    m_c.rostro = on(chkRostro);
    m_c.soloKiosko = on(chkSoloKiosko);
    m_c.importarKiosko = on(chkImportarKiosko);
    m_c.conexionSql = on(chkSql);
    m_c.sql = QStringList();
    // The list has nine entries for every kind, blank where there is no SQL tab, so its positions
    // hold everywhere.
    for (int i = 0; i < 9; ++i) m_c.sql << (i < txtSql.size() ? textoDe(txtSql[i]) : QString());
}

// Each check that fails returns with the window open and the edits in place. The family's wait
// setting is written only after the row has been saved, so a failed save does not change it for
// the other clocks of that kind.
bool cVentanaReloj::Aceptar()
{
    leerCampos();
    if (m_c.descripcion.trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Falta capturar Descripción."), kv::vbExclamation);
        txtDescripcion->setFocus();
        return false;
    }
    if (!Relojes::RevisarConfigReloj(m_c)) return false;
    if (!Relojes::GuardarConfigReloj(m_c, registroNuevo())) {
        // The error reporter has told why; the edits stay so the user can correct and retry.
        kv::MsgBox(QStringLiteral("No se guardó el reloj. Revise los datos e intente de nuevo."), kv::vbExclamation);
        return false;
    }
    if (m_c.tipo == 7 || m_c.tipo == 8)
        RutinasAsistencia::RegisterPut(m_c.tipo == 7 ? QStringLiteral("SUPREMATE") : QStringLiteral("STA2TE"), textoDe(txtEspera));
    m_cancel = false;
    accept();
    return true;
}

void cVentanaReloj::Cancelar()
{
    m_cancel = true;
    reject();
}

// Kinds without a limit field pass. A value out of range gives its message through limiteValido
// and puts the focus back on the field.
bool cVentanaReloj::ValidarLimite()
{
    if (!txtLimite || limiteValido(numeroDe(txtLimite))) return true;
    txtLimite->setFocus();
    return false;
}

bool cVentanaReloj::registroNuevo() const
{
    // isHidden reports the label's own flag, whereas isVisible would also be false while the
    // window itself is not on screen. estado and the two indicator methods rely on the same
    // difference.
    return !m_nuevo->isHidden();
}

int cVentanaReloj::tabSeleccionado() const
{
    return m_tabs->TabSelected();
}

void cVentanaReloj::seleccionarTab(int tab)
{
    // A tab number beyond those this kind has is ignored, so the current tab stays selected.
    if (tab <= m_tabs->Tabs()) m_tabs->setTabSelected(tab);
}

QString cVentanaReloj::estado() const
{
    return m_estado->isHidden() ? QString() : m_estado->Caption();
}

bool cVentanaReloj::indicadorExito() const
{
    return !m_ok->isHidden();
}

bool cVentanaReloj::indicadorFalla() const
{
    return !m_falla->isHidden();
}

// Accept and cancel are locked for every kind during a test; HandPunch also locks the key and the
// test button. Each path that calls this with false must call it again with true, or the window
// stays locked.
void cVentanaReloj::habilitarPrueba(bool on)
{
    btnAceptar->setEnabled(on);
    btnCancelar->setEnabled(on);
    if (m_c.tipo == 1) {
        txtClave->setEnabled(on);
        btnProbar->setEnabled(on);
    }
}

void cVentanaReloj::resultadoPrueba(bool ok)
{
    m_ok->setVisible(ok);
    m_falla->setVisible(!ok);
    m_estado->setCaption(ok ? kExito : kFallo);
    m_estado->show();
}

// Succeeds only when the kiosk accepts the request with status 200 and its text is exactly kExito.
// Another status shows the answer in a message; a request that was not sent returns false without
// a message from here.
bool cVentanaReloj::probarKiosko(const QString& ip)
{
    const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("TestConectar"), Kiosko::base(QStringLiteral("DireccionIP"), ip));
    QString resultado;
    if (r.enviada && r.status == 200) {
        resultado = r.texto;
    } else if (r.enviada) {
        resultado = QStringLiteral("-1");
        kv::MsgBox(QStringLiteral("Error en respuesta de Kiosko:\n") + r.texto, kv::vbExclamation);
    }
    return resultado == kExito;
}

// Configures a new driver of the family from the fields and connects; the caller disconnects.
bool cVentanaReloj::probarConexion()
{
    leerCampos();
    const int tab = tabSeleccionado();
    // The kind and key are set in these globals before any driver is created, and they keep these
    // values after the test.
    Relojes::gRelojTipo = m_c.tipo;
    Relojes::gRelojClave = m_c.clave;
    const QString ip = m_c.ip;
    switch (m_c.tipo) {
    case 1: {
        RSI_WZ rsi;
        rsi.gHostIp = ip;
        // The HandPunch list goes no higher than 9600, which fits in qint16; a speed of 115200
        // would not.
        rsi.BaudRate = qint16(m_c.velocidad);
        rsi.ComPort = Relojes::puertoHandPunch(m_c.puerto);
        rsi.gTipoConn = tab == TabLan ? 3 : 1;
        // Over the serial line the reader is addressed by the clock's key; over the network the ID
        // is 0.
        rsi.ReaderID = tab == TabLan ? 0 : qint16(m_c.clave);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = rsi.Conectar();
        rsi.Desconectar();
        QApplication::restoreOverrideCursor();
        return ok;
    }
    case 5: {
        ZK_WZ zk;
        if (tab == TabLan) {
            zk.gTipoConn = 3;
            zk.gHostIp = ip;
        } else if (tab == TabSerial) {
            zk.gTipoConn = 1;
            zk.ComPort = qint16(m_c.puerto);
        } else {
            zk.gTipoConn = 4;
            // Same order as kCamposSql and txtSql: entry 4, for instance, is the clock id and
            // entry 5 the table.
            QString* props[] = {&zk.Servidor, &zk.BaseDatos, &zk.Usuario, &zk.Password, &zk.IdReloj,
                                &zk.Tabla, &zk.Campo_IdReloj, &zk.Campo_IdTrabajador, &zk.Campo_FechaHora};
            for (int i = 0; i < 9; ++i) *props[i] = m_c.sql.value(i);
        }
        if (!zk.Conectar()) return false;
        // A missing table or column only brings a message. The test still returns true, because
        // the connection itself worked. The columns are looked for only if the table exists, and
        // the loop stops at the first one missing.
        if (zk.gTipoConn == 4) {
            const QString tabla = zk.Tabla;
            const QString blancos(30, QLatin1Char(' '));
            if (!zk.ExisteTabla(tabla)) {
                kv::MsgBox(QStringLiteral("No se encontró tabla: ") + tabla + blancos + QStringLiteral("\n\nEn Base de datos: ") + zk.BaseDatos,
                           kv::vbExclamation);
            } else {
                for (const QString& c : {zk.Campo_IdReloj, zk.Campo_IdTrabajador, zk.Campo_FechaHora}) {
                    if (zk.ExisteCampo(tabla, c)) continue;
                    kv::MsgBox(QStringLiteral("No se encontró campo: ") + c + blancos + QStringLiteral("\n\nEn Tabla: ") + tabla,
                               kv::vbExclamation);
                    break;
                }
            }
        }
        zk.Desconectar();
        return true;
    }
    case 7: {
        Suprema_SDK suprema;
        suprema.gTipoConn = 3;
        suprema.gHostIp = ip;
        // A multimedia clock of this kind is tested through the kiosk service; the driver
        // configured above is not connected.
        if (m_c.multimedia) return probarKiosko(ip);
        const bool ok = suprema.Conectar();
        // Also after a failure: a clock that opened the socket but did not identify itself
        // would otherwise keep it.
        suprema.Desconectar();
        return ok;
    }
    case 8: {
        Anviz_SDK sta2;
        sta2.gTipoConn = 3;
        sta2.gHostIp = ip;
        sta2.Password = qint32(RutinasAsistencia::lVal(m_c.password));
        const bool ok = sta2.Conectar();
        if (ok) sta2.Desconectar();
        return ok;
    }
    default:
        return false;
    }
}

// The common start of a connection attempt: buttons off, "Conectando..." shown; false (and the
// buttons back) when the network tab has no address.
bool cVentanaReloj::empezarPrueba()
{
    habilitarPrueba(false);
    m_ok->hide();
    m_falla->hide();
    m_estado->setCaption(QStringLiteral("Conectando..."));
    m_estado->show();
    // Lets the caption and the locked buttons be painted before the connection blocks the window.
    // The buttons are locked first, so a click waiting in the queue cannot accept or cancel the
    // window at this point.
    QCoreApplication::processEvents();
    if (tabSeleccionado() == TabLan && textoDe(txtIp).trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Falta indicar la dirección IP."), kv::vbExclamation);
        habilitarPrueba(true);
        txtIp->setFocus();
        return false;
    }
    return true;
}

// When the address is missing, empezarPrueba has already unlocked the buttons, so returning early
// leaves nothing locked.
bool cVentanaReloj::Probar()
{
    if (!empezarPrueba()) return false;
    const bool ok = probarConexion();
    resultadoPrueba(ok);
    habilitarPrueba(true);
    return ok;
}

void cVentanaReloj::ProductoNombre()
{
    if (m_c.tipo != 5) return;
    // The SQL tab has no device to ask for a product name, so the ordinary test runs instead and
    // its caption is replaced unless it tells of a failure.
    if (tabSeleccionado() == TabSql) {
        Probar();
        if (!m_estado->Caption().contains(QStringLiteral("Falló"))) m_estado->setCaption(QStringLiteral("Conexión SQL"));
        return;
    }
    if (!empezarPrueba()) return;
    leerCampos();
    Relojes::gRelojTipo = 5;
    Relojes::gRelojClave = m_c.clave;
    ZK_WZ zk;
    if (tabSeleccionado() == TabLan) {
        zk.gTipoConn = 3;
        zk.gHostIp = m_c.ip;
    } else {
        zk.gTipoConn = 1;
        zk.ComPort = qint16(m_c.puerto);
    }
    if (zk.Conectar()) {
        QString producto;
        // The driver's returned text becomes the status, while producto is not used afterwards.
        // Both indicators stay hidden here, as empezarPrueba left them.
        m_estado->setCaption(zk.ProductoNombre(m_c.clave, producto));
        zk.Desconectar();
    } else {
        m_estado->setCaption(kFallo);
    }
    m_estado->show();
    habilitarPrueba(true);
}

// Tries the serial ports in turn until a clock answers with a device text. m_detectando is both
// the sign that a search is running and its stop signal: a second press re-enters this method
// through processEvents, clears the flag and returns, and the loop of the first call then ends.
void cVentanaReloj::DetectarPuerto()
{
    if (m_c.tipo != 5) return; // only ZK clocks are looked for on the serial ports
    lblDetectar->setCaption(QStringLiteral("Detectando puerto"));
    QCoreApplication::processEvents();
    if (m_detectando) {
        // A second press while searching: stop.
        m_detectando = false;
        btnDetectar->setCaption(QStringLiteral("Detectar puerto"));
        lblDetectar->setCaption(QString());
        return;
    }
    m_detectando = true;
    btnDetectar->setCaption(QStringLiteral("Cancelar"));
    ZK_WZ zk;
    zk.gTipoConn = 1;
    Relojes::gRelojTipo = 5;
    zk.sNombre = textoDe(txtDescripcion);
    for (int n = 1; m_detectando; ++n) {
        lblDetectar->setCaption(QStringLiteral("Buscando puerto..."));
        QCoreApplication::processEvents();
        // Checked again right after the events are processed, so a cancelled search does not open
        // another port.
        if (!m_detectando) break;
        zk.ComPort = qint16(n);
        if (zk.Conectar()) {
            // Opening the port is not enough to count as found; the clock must also give a device
            // text. The connection is closed in both cases, which frees the driver for the next
            // port.
            const bool encontrado = !zk.GetSysDevice().trimmed().isEmpty();
            zk.Desconectar();
            if (encontrado) {
                lblDetectar->setCaption(QStringLiteral("Puerto detectado: %1").arg(n));
                txtPuerto->setText(n);
                txtPuerto->setModificado(true);
                break;
            }
            // A port that answers without a device text is passed over.
        }
        // The test comes after the attempt, so ports 1 to 21 are tried: at 20 the loop goes on,
        // and at 21 it reports that none was found.
        if (n > 20) {
            lblDetectar->setCaption(QStringLiteral("No se encontró"));
            break;
        }
        lblDetectar->setCaption(QStringLiteral("No existe en el puerto %1").arg(n));
    }
    // Every way out of the loop passes here, so the button returns to its first caption and the
    // next press starts a new search.
    m_detectando = false;
    btnDetectar->setCaption(QStringLiteral("Detectar puerto"));
}

std::function<void(cVentanaReloj&)> cVentanaReloj::alMostrar;

// Without a hook the window runs modally. With alMostrar set it is only shown, and the hook must
// finish it before returning. Any result other than Accepted counts as cancelled, even if Cancelar
// was never called. The key is returned in both cases, so callers must look at cancel first.
void cVentanaReloj::mostrar(cVentanaReloj& w, quint8& clave, bool& cancel)
{
    w.m_cancel = false;
    if (alMostrar) {
        w.show();
        alMostrar(w);
    } else {
        w.exec();
    }
    clave = w.m_c.clave;
    cancel = w.m_cancel || w.result() != QDialog::Accepted;
}

void cVentanaReloj::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The strip is laid out again once the window is shown.
    m_tabs->Resize();
}

bool cVentanaReloj::eventFilter(QObject* watched, QEvent* e)
{
    // The strip fills its host and places the frame of the selected tab inside itself.
    if (watched == m_tabs->parentWidget() && e->type() == QEvent::Resize) {
        m_tabs->setGeometry(m_tabs->parentWidget()->rect());
        m_tabs->Resize();
    }
    // The event is passed on to the base class, so the host still handles its own resize.
    return QDialog::eventFilter(watched, e);
}

} // namespace kv::devices
