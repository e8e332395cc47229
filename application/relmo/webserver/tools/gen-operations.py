#!/usr/bin/env python3
"""Writes the generated parts of the REST request object, the operation
handler base and the route table from one operation table (OPERATIONS below).

    python3 application/relmo/webserver/tools/gen-operations.py

rewrites OAIDefaultApiRequest.h/.cpp, OAIDefaultApiHandler.h/.cpp and
OAIApiOperations.inc next to this folder. Edit the table, never the output.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# name, method, path, body, reply, content types recorded by the router
# body: None | 'rec:Type' | 'list:Type' | 'upload'
# reply: 'plain' | 'rec:Type' | 'list:Type' | 'count' | 'file'
OPERATIONS = [
    ('acceptEula', 'POST', '/v2/acceptEula', None, 'plain', []),
    ('getActiveParamsForGivenNetDeviceIndex', 'GET', '/v2/net/device/{devIdx}/activeParams', None, 'rec:NetParams', ['application/json']),
    ('getAllAudioPeaks', 'GET', '/v2/audio/peaks', None, 'list:TileAudioPeaks', ['application/json']),
    ('getAllBanksForGivenVideoDeviceIndex', 'GET', '/v2/video/device/{devIdx}/banks', None, 'list:Bank', ['application/json']),
    ('getAllFavoriteSources', 'GET', '/v2/favorites', None, 'list:FavoriteSource', ['application/json']),
    ('getAllNetDevices', 'GET', '/v2/net/devices', None, 'list:NetDevice', ['application/json']),
    ('getAllSettings', 'GET', '/v2/settings', None, 'rec:Settings', ['application/json']),
    ('getAllSources', 'GET', '/v2/sources', None, 'list:Source', ['application/json']),
    ('getAllStatus', 'GET', '/v2/status', None, 'rec:Status', ['application/json']),
    ('getAllStatusOfTiles', 'GET', '/v2/status/tiles', None, 'list:TileStatus', ['application/json']),
    ('getAllSystemDiscovers', 'GET', '/v2/discovers', None, 'list:SystemDiscover', ['application/json']),
    ('getAllTilesForGivenVideoDeviceAndBankIndex', 'GET', '/v2/video/device/{devIdx}/bank/{bankIdx}/tiles', None, 'list:Tile', ['application/json']),
    ('getAllVideoDevices', 'GET', '/v2/video/devices', None, 'list:VideoDevice', ['application/json']),
    ('getBankForGivenVideoDeviceIndex', 'GET', '/v2/video/device/{devIdx}/bank/{bankIdx}', None, 'rec:Bank', ['application/json']),
    ('getBanksPerVideoDevice', 'GET', '/v2/video/banksPerDevice', None, 'count', ['text/plain']),
    ('getBuildInfo', 'GET', '/v2/buildInfo', None, 'rec:BuildInfo', ['application/json']),
    ('getConfigForGivenNetDeviceIndex', 'GET', '/v2/net/device/{devIdx}/config', None, 'rec:NetConfig', ['application/json']),
    ('getCsvFiles', 'GET', '/v2/csvFiles', None, 'file', ['application/octet-stream']),
    ('getDebug', 'GET', '/v2/debug', None, 'rec:Debug', ['application/json']),
    ('getPreviewsFromTileCoordinateList', 'PUT', '/v2/video/previews', 'list:TileCoordinate', 'list:TilePreviewCoordinate', ['application/json', 'application/json']),
    ('getStagedParamsForGivenNetDeviceIndex', 'GET', '/v2/net/device/{devIdx}/stagedParams', None, 'rec:NetParams', ['application/json']),
    ('getStatusForGivenNetDeviceIndex', 'GET', '/v2/net/device/{devIdx}/status', None, 'rec:NetStatus', ['application/json']),
    ('getSupportLog', 'GET', '/v2/supportlog', None, 'rec:SupportLog', ['application/json']),
    ('getSystemConfig', 'GET', '/v2/system/config', None, 'rec:SystemConfig', ['application/json']),
    ('getSystemStatus', 'GET', '/v2/system/status', None, 'rec:SystemStatus', ['application/json']),
    ('getTileForGivenVideoDeviceBankAndTileIndex', 'GET', '/v2/video/device/{devIdx}/bank/{bankIdx}/tile/{tileIdx}', None, 'rec:Tile', ['application/json']),
    ('getTilesPerBank', 'GET', '/v2/video/tilesPerBank', None, 'count', ['text/plain']),
    ('getTimeConfig', 'GET', '/v2/timeConfig', None, 'rec:TimeConfig', ['application/json']),
    ('getVideoDeviceAtIndex', 'GET', '/v2/video/device/{devIdx}', None, 'rec:VideoDevice', ['application/json']),
    ('getVideoDeviceCount', 'GET', '/v2/video/deviceCount', None, 'count', ['text/plain']),
    ('setActiveParamsForGivenNetDeviceIndex', 'PUT', '/v2/net/device/{devIdx}/activeParams', 'rec:NetParams', 'plain', ['application/json']),
    ('setAllFavoriteSources', 'PUT', '/v2/favorites', 'list:FavoriteSource', 'plain', ['application/json']),
    ('setAllSettings', 'PUT', '/v2/settings', 'rec:Settings', 'plain', ['application/json']),
    ('setAllSystemDiscovers', 'PUT', '/v2/discovers', 'list:SystemDiscover', 'plain', ['application/json']),
    ('setBankForGivenVideoDeviceAndBankIndex', 'PUT', '/v2/video/device/{devIdx}/bank/{bankIdx}', 'rec:Bank', 'plain', ['application/json']),
    ('setConfigForGivenNetDeviceIndex', 'PUT', '/v2/net/device/{devIdx}/config', 'rec:NetConfig', 'plain', ['application/json']),
    ('setDebug', 'PUT', '/v2/debug', 'rec:Debug', 'plain', ['application/json']),
    ('setStagedParamsForGivenNetDeviceIndex', 'PUT', '/v2/net/device/{devIdx}/stagedParams', 'rec:NetParams', 'plain', ['application/json']),
    ('setStatusForGivenNetDeviceIndex', 'PUT', '/v2/net/device/{devIdx}/status', 'rec:NetStatus', 'plain', ['application/json']),
    ('setSystemConfig', 'PUT', '/v2/system/config', 'rec:SystemConfig', 'plain', ['application/json']),
    ('setSystemPassword', 'PUT', '/v2/system/password', 'rec:SystemPassword', 'rec:SystemPasswordResponse', ['application/json', 'application/json']),
    ('setSystemStatus', 'PUT', '/v2/system/status', 'rec:SystemStatus', 'plain', ['application/json']),
    ('setTileForGivenVideoDeviceBankAndTileIndex', 'PUT', '/v2/video/device/{devIdx}/bank/{bankIdx}/tile/{tileIdx}', 'rec:Tile', 'plain', ['application/json']),
    ('setTimeConfig', 'PUT', '/v2/timeConfig', 'rec:TimeConfig', 'plain', ['application/json']),
    ('setVideoDeviceAtIndex', 'PUT', '/v2/video/device/{devIdx}', 'rec:VideoDevice', 'plain', ['application/json']),
    ('uploadFile', 'POST', '/v2/upload', 'upload', 'plain', ['text/plain', 'multipart/form-data']),
]

HEADER = '// Generated by tools/gen-operations.py from its operation table; do not edit.\n'


def params(path):
    import re
    return re.findall(r'\{(\w+)\}', path)


def body_cxx(body):
    if body is None:
        return None
    if body == 'upload':
        return 'OpenAPI::OAIHttpFileElement'
    kind, t = body.split(':')
    return ('QList<OpenAPI::OAI%s>' if kind == 'list' else 'OpenAPI::OAI%s') % t


def reply_cxx(reply):
    if reply in ('plain',):
        return None
    if reply == 'count':
        return 'qint32'
    if reply == 'file':
        return 'OpenAPI::OAIHttpFileElement'
    kind, t = reply.split(':')
    return ('QList<OpenAPI::OAI%s>' if kind == 'list' else 'OpenAPI::OAI%s') % t


def slot_args(op, with_names=True):
    name, method, path, body, reply, ct = op
    args = ['qint32 %s' % p if with_names else 'qint32' for p in params(path)]
    b = body_cxx(body)
    if b:
        args.append('%s body' % b if with_names else b)
    return ', '.join(args)


def includes():
    types = set()
    for op in OPERATIONS:
        for x in (op[3], op[4]):
            if x and ':' in x:
                types.add(x.split(':')[1])
    return ''.join('#include "OAI%s.h"\n' % t for t in sorted(types))


def gen_request_h():
    s = [HEADER, '// Request object of one REST request: reads path and body, hands the\n',
         '// operation to the handler through its signal and writes the reply.\n',
         '#pragma once\n\n#include <QJsonValue>\n#include <QMap>\n#include <QMultiMap>\n#include <QNetworkReply>\n',
         '#include <QObject>\n#include <QSharedPointer>\n#include <QString>\n\n#include <QHttpEngine/QHttpSocket>\n\n',
         '#include "OAIHttpFileElement.h"\n#include "OAISchemaCheck.h"\n', includes(), '\nnamespace OpenAPI {\n\nclass OAIDefaultApiHandler;\n\n',
         'class OAIDefaultApiRequest : public QObject {\n    Q_OBJECT\n\npublic:\n',
         '    OAIDefaultApiRequest(QHttpSocket *socket, QSharedPointer<OAIDefaultApiHandler> handler);\n',
         '    ~OAIDefaultApiRequest() override;\n\n',
         '    QHttpSocket *getRawSocket() const { return socket; }\n',
         '    // The request\'s headers, made when asked for (few handlers ask).\n',
         '    QMap<QString, QString> getRequestHeaders() const;\n',
         '    void setResponseHeaders(const QMultiMap<QString, QString> &headers);\n',
         '    void setSocketResponseHeaders();\n',
         '    void sendCustomResponse(QByteArray &bytes, QNetworkReply::NetworkError error_type);\n',
         '    void sendCustomResponse(QIODevice *device, QNetworkReply::NetworkError error_type);\n',
         '    // A refusal of the service\'s own: the status with {"message": message}\n',
         '    // as JSON, and the socket closed; also logged.\n',
         '    static void writeJsonMessage(QHttpSocket *socket, int status, const QByteArray &reason, const QString &message);\n\n',
         '    // Readers: one per operation, with the path parameters as texts.\n']
    for op in OPERATIONS:
        ps = params(op[2])
        s.append('    void %sRequest(%s);\n' % (op[0], ', '.join('const QString &%sstr' % p for p in ps)))
    s.append('\n    // Writers of the standard and the error reply.\n')
    for op in OPERATIONS:
        r = reply_cxx(op[4])
        if r is None:
            s.append('    void %sResponse();\n' % op[0])
            s.append('    void %sError(QNetworkReply::NetworkError error_type, QString &error_str);\n' % op[0])
        else:
            s.append('    void %sResponse(const %s &res);\n' % (op[0], r))
            s.append('    void %sError(const %s &res, QNetworkReply::NetworkError error_type, QString &error_str);\n' % (op[0], r))
    s.append('\nsignals:\n')
    for op in OPERATIONS:
        s.append('    void %s(%s);\n' % (op[0], slot_args(op)))
    s.append('\nprivate:\n'
             '    // Reads the body into a record (or a list of records) of the schema,\n'
             '    // whole or not at all: false when the reply (400) has been written.\n'
             '    template <typename R>\n'
             '    bool takeBody(const char *schema, R &body)\n'
             '    {\n'
             '        QJsonValue json;\n'
             '        return readJsonBody(json) && acceptBody(readRecordBody(QString::fromLatin1(schema), json, body));\n'
             '    }\n'
             '    template <typename R>\n'
             '    bool takeBody(const char *schema, QList<R> &body)\n'
             '    {\n'
             '        QJsonValue json;\n'
             '        return readJsonBody(json) && acceptBody(readRecordList(QString::fromLatin1(schema), json, body));\n'
             '    }\n'
             '    // Parses the body as JSON; false when the reply (400) has been written.\n'
             '    bool readJsonBody(QJsonValue &out);\n'
             '    // True for an empty refusal; else answers 400 with it and gives false.\n'
             '    bool acceptBody(const QString &refusal);\n'
             '    void writePlain();\n'
             '    void writePlainError(const QString &message);\n'
             '    void writeJson(const QJsonValue &value);\n'
             '    void writeCount(qint32 count);\n'
             '    void closeSocket();\n\n'
             '    QMap<QString, QString> responseHeaders;\n'
             '    QHttpSocket *socket;\n'
             '    QSharedPointer<OAIDefaultApiHandler> handler;\n'
             '};\n\n}  // namespace OpenAPI\n')
    return ''.join(s)


def gen_request_cpp():
    s = [HEADER, '#include "OAIDefaultApiRequest.h"\n\n#include "OAIDefaultApiHandler.h"\n#include "OAIHelpers.h"\n\n',
         'namespace OpenAPI {\n\n']
    for op in OPERATIONS:
        name, method, path, body, reply, ct = op
        ps = params(path)
        s.append('void OAIDefaultApiRequest::%sRequest(%s)\n{\n' % (name, ', '.join('const QString &%sstr' % p for p in ps)))
        s.append('    connect(this, &OAIDefaultApiRequest::%s, handler.data(), &OAIDefaultApiHandler::%s);\n' % (name, name))
        for p in ps:
            s.append('    qint32 %s = 0;\n    fromStringValue(%sstr, %s);\n' % (p, p, p))
        args = list(ps)
        if body == 'upload':
            s.append('    OAIHttpFileElement body;\n')
            args.append('body')
        elif body:
            kind, t = body.split(':')
            s.append('    %s body;\n    if (!takeBody("%s", body))\n        return;\n'
                     % ('QList<OAI%s>' % t if kind == 'list' else 'OAI%s' % t, t))
            args.append('body')
        s.append('    emit %s(%s);\n}\n\n' % (name, ', '.join(args)))
    for op in OPERATIONS:
        name, reply = op[0], op[4]
        r = reply_cxx(reply)
        if r is None:
            s.append('void OAIDefaultApiRequest::%sResponse()\n{\n    writePlain();\n}\n\n' % name)
            s.append('void OAIDefaultApiRequest::%sError(QNetworkReply::NetworkError, QString &error_str)\n{\n'
                     '    writePlainError(error_str);\n}\n\n' % name)
            continue
        if reply == 'count':
            body = '    writeCount(res);\n'
        else:
            body = '    writeJson(toJsonValue(res));\n'
        s.append('void OAIDefaultApiRequest::%sResponse(const %s &res)\n{\n%s}\n\n' % (name, r, body))
        s.append('void OAIDefaultApiRequest::%sError(const %s &res, QNetworkReply::NetworkError, QString &)\n{\n%s}\n\n'
                 % (name, r, body))
    s.append('}  // namespace OpenAPI\n')
    return ''.join(s)


def gen_handler_h():
    s = [HEADER, '// Operation handler base: one virtual slot per REST operation. The defaults\n',
         '// answer without touching any model (empty record, empty list, 0, plain 200).\n',
         '#pragma once\n\n#include <QList>\n#include <QObject>\n\n#include "OAIHttpFileElement.h"\n', includes(),
         '\nnamespace OpenAPI {\n\nclass OAIDefaultApiRequest;\n\n',
         'class OAIDefaultApiHandler : public QObject {\n    Q_OBJECT\n\npublic:\n',
         '    OAIDefaultApiHandler();\n    ~OAIDefaultApiHandler() override;\n\n',
         'protected:\n    // The request object that emitted the running slot; null for a direct call.\n',
         '    OAIDefaultApiRequest *currentRequest() const;\n\npublic slots:\n']
    for op in OPERATIONS:
        s.append('    virtual void %s(%s);\n' % (op[0], slot_args(op)))
    s.append('};\n\n}  // namespace OpenAPI\n')
    return ''.join(s)


def gen_handler_cpp():
    s = [HEADER, '#include "OAIDefaultApiHandler.h"\n\n#include "OAIDefaultApiRequest.h"\n\nnamespace OpenAPI {\n\n',
         'OAIDefaultApiHandler::OAIDefaultApiHandler() = default;\n\nOAIDefaultApiHandler::~OAIDefaultApiHandler() = default;\n\n',
         'OAIDefaultApiRequest *OAIDefaultApiHandler::currentRequest() const\n{\n'
         '    return qobject_cast<OAIDefaultApiRequest *>(sender());\n}\n\n']
    for op in OPERATIONS:
        name, reply = op[0], op[4]
        names = params(op[2]) + (['body'] if op[3] else [])
        s.append('void OAIDefaultApiHandler::%s(%s)\n{\n' % (name, slot_args(op)))
        for n in names:
            s.append('    Q_UNUSED(%s);\n' % n)
        s.append('    OAIDefaultApiRequest *request = currentRequest();\n    if (!request)\n        return;\n')
        r = reply_cxx(reply)
        if r is None:
            s.append('    request->%sResponse();\n' % name)
        elif reply == 'count':
            s.append('    request->%sResponse(0);\n' % name)
        else:
            s.append('    request->%sResponse(%s());\n' % (name, r))
        s.append('}\n\n')
    s.append('}  // namespace OpenAPI\n')
    return ''.join(s)


def gen_routes_inc():
    s = [HEADER, '// One entry per operation, in alphabetical order: method, path, content\n',
         '// types that the router records, and the call of the reader.\n']
    for op in OPERATIONS:
        name, method, path, body, reply, ct = op
        ps = params(path)
        n = len(ps)
        call = 'request->%sRequest(%s);' % (name, ', '.join('p[%d]' % i for i in range(n)))
        s.append('{"%s", "%s", "%s", {%s}, %d, %s, "%s", "%s",\n [](OAIDefaultApiRequest *request, const QStringList &p) { Q_UNUSED(p); %s }},\n'
                 % (name, method, path, ', '.join(['"%s"' % c for c in ct] + ['nullptr'] * (2 - len(ct))), n,
                    'true' if body == 'upload' else 'false', body or '', reply, call))
    return ''.join(s)


SUMMARY = {
    'acceptEula': 'Records that the user agreement was accepted',
    'uploadFile': 'Uploads a software package (multipart/form-data, one file part named file)',
    'getCsvFiles': 'Downloads the per-channel statistics files as csvfiles.tgz',
    'getPreviewsFromTileCoordinateList': 'Preview pictures and timecodes of the given tiles',
    'setSystemPassword': 'Changes the login password of the user admin',
    'setSystemConfig': 'Merges the system configuration; refresh restarts the service',
    'getSupportLog': 'Writes a support log and returns it',
}
KEY_ONLY = {'setActiveParamsForGivenNetDeviceIndex', 'setAllSystemDiscovers', 'setStatusForGivenNetDeviceIndex',
            'setSystemStatus'}
# Writes answered only once their change is on disk.
SAVED = {'setActiveParamsForGivenNetDeviceIndex', 'setAllFavoriteSources', 'setAllSettings',
         'setBankForGivenVideoDeviceAndBankIndex', 'setConfigForGivenNetDeviceIndex', 'setDebug',
         'setStagedParamsForGivenNetDeviceIndex', 'setStatusForGivenNetDeviceIndex', 'setSystemConfig',
         'setSystemStatus', 'setTileForGivenVideoDeviceBankAndTileIndex', 'setTimeConfig', 'setVideoDeviceAtIndex',
         'uploadFile'}


INDEX_SCHEMA = {'devIdx': 'DeviceIdx', 'bankIdx': 'BankIdx', 'tileIdx': 'TileIdx'}


def words(name):
    import re
    return re.sub(r'([A-Z])', r' \1', name).strip().lower()


# The longest list body the service takes (longer ones are answered 400).
LIST_BOUND = {'FavoriteSource': 256, 'SystemDiscover': 256, 'TileCoordinate': 16}
LIST_NOTE = {'TileCoordinate': 'At most one coordinate per tile of the system; a tile asked for more than once is '
                               'answered once'}


def schema_yaml(kind, indent, body=False):
    pad = ' ' * indent
    if kind.startswith('list:'):
        out = '%stype: array\n' % pad
        if body and kind[5:] in LIST_BOUND:
            if kind[5:] in LIST_NOTE:
                out += '%sdescription: "%s"\n' % (pad, LIST_NOTE[kind[5:]])
            out += '%smaxItems: %d\n' % (pad, LIST_BOUND[kind[5:]])
        return out + '%sitems:\n%s  $ref: "#/components/schemas/%s"\n' % (pad, pad, kind[5:])
    return '%s$ref: "#/components/schemas/%s"\n' % (pad, kind.split(':')[1])


def gen_paths_yaml():
    import collections
    by_path = collections.OrderedDict()
    for op in sorted(OPERATIONS, key=lambda o: o[2].lower()):
        by_path.setdefault(op[2][3:], []).append(op)
    out = ['paths:\n']
    for path, ops in by_path.items():
        out.append('  %s:\n' % path)
        for name, method, _, body, reply, ct in ops:
            out.append('    %s:\n' % method.lower())
            out.append('      operationId: %s\n' % name)
            out.append('      summary: "%s"\n' % SUMMARY.get(name, words(name).capitalize()))
            if name in KEY_ONLY:
                out.append('      description: "Needs the API key in X-API-KEY, also after a login."\n')
                out.append('      security:\n        - app_id: []\n')
            ps = params(path)
            if ps or name == 'uploadFile':
                out.append('      parameters:\n')
            for p in ps:
                out.append('        - name: %s\n          in: path\n          required: true\n'
                           '          description: "A decimal index from 0; any other text, or an index past the '
                           'last entry, is answered 404"\n          schema:\n' % p)
                # The interfaces are the machine's own: any index is asked, one past the last is 404.
                if path.startswith('/net/'):
                    out.append('            type: integer\n            minimum: 0\n            maximum: 2147483647\n')
                else:
                    out.append('            $ref: "#/components/schemas/%s"\n' % INDEX_SCHEMA[p])
            if name == 'uploadFile':
                out.append('        - name: X-Requested-With\n          in: header\n          required: true\n'
                           '          description: "Any value other than blanks (a browser sends it only from a script of '
                           'this site); without it the upload is answered 403"\n'
                           '          schema:\n            type: string\n            example: XMLHttpRequest\n')
            if body == 'upload':
                out.append('      requestBody:\n        required: true\n        content:\n'
                           '          multipart/form-data:\n            schema:\n              type: object\n'
                           '              required:\n                - file\n'
                           '              properties:\n                file:\n                  type: string\n'
                           '                  format: binary\n'
                           '            encoding:\n              file:\n                contentType: application/octet-stream\n')
            elif body:
                out.append('      requestBody:\n        required: true\n        content:\n'
                           '          application/json:\n            schema:\n')
                out.append(schema_yaml(body, 14, body=True))
            out.append('      responses:\n        "200":\n')
            if reply == 'plain':
                out.append('          description: "Done"\n')
            elif reply == 'count':
                out.append('          description: "The count as decimal text"\n          content:\n'
                           '            text/plain:\n              schema:\n                type: integer\n')
            elif reply == 'file':
                out.append('          description: "The archive"\n          content:\n'
                           '            application/octet-stream:\n              schema:\n'
                           '                type: string\n                format: binary\n')
            else:
                out.append('          description: "The %s"\n          content:\n'
                           '            application/json:\n              schema:\n' % words(reply.split(':')[1]))
                out.append(schema_yaml(reply, 16))
            answers = {'400': 'BadRequest', '401': 'NotLoggedIn', '403': 'Forbidden', '405': 'MethodNotAllowed',
                       '413': 'TooLarge', '429': 'TooManyRequests', '431': 'HeadTooLarge', '501': 'ChunkedRefused',
                       '503': 'Unavailable'}
            if body == 'upload':
                answers.update({'400': 'UploadRefused', '408': 'UploadTooSlow', '409': 'Conflict',
                                '500': 'UploadFailed', '507': 'UploadNoSpace'})
            elif body:
                answers['400'] = 'BodyRefused'
            if body or method != 'GET':
                answers['415'] = 'UnsupportedMediaType'
            if ps:
                answers['404'] = 'KeyOnlyOrNoEntry' if name in KEY_ONLY else 'NoEntry'
            elif name in KEY_ONLY:
                answers['404'] = 'KeyOnly'
            if name in SAVED and body != 'upload':
                answers.update({'500': 'NotSaved', '507': 'NotSavedNoSpace'})
            if name == 'acceptEula':
                answers.update({'500': 'NotRecorded', '507': 'NotRecordedNoSpace'})
            if name == 'setTimeConfig':
                answers.update({'400': 'BodyRefused', '502': 'TimeNotApplied'})
            if name == 'setSystemPassword':
                answers.update({'409': 'PasswordConflict', '429': 'PasswordLocked', '500': 'PasswordNotStored',
                                '507': 'PasswordNotStoredNoSpace'})
            if reply == 'file':
                answers.update({'404': 'NoStatistics', '500': 'ArchiveFailed'})
            if ':' in reply and '500' not in answers:
                answers['500'] = 'ServerFault'  # a reply past its bound, or a support log not written
            for code in sorted(answers):
                out.append('        "%s":\n          $ref: "#/components/responses/%s"\n' % (code, answers[code]))
    return ''.join(out)


def write_paths_into_yaml():
    path = os.path.join(OUT, '..', 'rest', 'openapi.yaml')
    text = open(path).read()
    start = text.index('\npaths:') + 1
    end = text.index('\ncomponents:') + 1
    with open(path, 'w') as f:
        f.write(text[:start] + gen_paths_yaml() + text[end:])


write_paths_into_yaml()
for fname, fn in [('OAIDefaultApiRequest.h', gen_request_h), ('OAIDefaultApiRequest_ops.cpp', gen_request_cpp),
                  ('OAIDefaultApiHandler.h', gen_handler_h), ('OAIDefaultApiHandler.cpp', gen_handler_cpp),
                  ('OAIApiOperations.inc', gen_routes_inc)]:
    with open(os.path.join(OUT, fname), 'w') as f:
        f.write(fn())
print('written')
