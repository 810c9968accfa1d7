#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/storage/Application.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

constexpr const char* kTimeout = "Request timeout";
constexpr double kLongestTimeout = 24.0 * 3600.0;

struct Pending {
    WebRequest::Id id = 0;
    std::string url;
    double timeout = 0.0;
    double startTime = 0.0;
    std::int64_t startFrame = 0;
    WebRequest::Callback callback;

    CURL* easy = nullptr;  // null once finished (or when refused up front)
    std::size_t limit = 0;
    bool oversized = false;
    std::string body;
    std::string reason;  // reason phrase of the last status line
    char errorBuffer[CURL_ERROR_SIZE] = {};

    bool finished = false;
    WebResponse response;
};

const char* StandardReason(long code) {
    switch (code) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non-Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 305: return "Use Proxy";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Request Entity Too Large";
        case 414: return "Request-URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Requested Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 418: return "I'm a teapot";
        case 422: return "Unprocessable Entity";
        case 425: return "Too Early";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 511: return "Network Authentication Required";
        default: return nullptr;
    }
}

// Texts as the usual engine words them, so game code and logs read the same.
std::string ErrorText(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return kTimeout;
        case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
        case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve proxy";
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        case CURLE_GOT_NOTHING: return "Received no data in response";
        case CURLE_URL_MALFORMAT: return "Malformed URL";
        case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
        case CURLE_SEND_ERROR: return "Failed to transmit data";
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE: return "Failed to receive data";
        case CURLE_BAD_CONTENT_ENCODING: return "Unrecognized content-encoding";
        case CURLE_OUT_OF_MEMORY: return "Out of memory";
        case CURLE_PEER_FAILED_VERIFICATION: return "SSL CA certificate error";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CACERT_BADFILE: return "Unable to complete SSL connection";
        case CURLE_SSL_SHUTDOWN_FAILED: return "SSL shutdown failed";
        case CURLE_LOGIN_DENIED: return "Login failed";
        // An answer that is not HTTP (curl reports an HTTP/0.9 reply as an unsupported protocol).
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3: return "Received malformed response";
        default: return "Unknown Error";
    }
}

WebResponse::Result ResultOf(CURLcode code) {
    switch (code) {
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3: return WebResponse::Result::DataProcessingError;
        default: return WebResponse::Result::ConnectionError;
    }
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Pending*>(user);
    const size_t n = size * count;
    if (p->body.size() + n > p->limit) {
        p->oversized = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    p->body.append(data, n);
    return n;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Pending*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.size() > 5 && line.substr(0, 5) == "HTTP/") {
        // "HTTP/1.1 404 Not Found": the reason is what follows the code.
        const size_t first = line.find(' ');
        const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        p->reason = second == std::string_view::npos ? std::string() : std::string(Trim(line.substr(second + 1)));
    }
    return n;
}

std::string NoProxyList() {
    std::string list;
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) {
            list = v;
            break;
        }
    if (list == "*") return list;
    if (!list.empty()) list += ',';
    return list + "localhost,127.0.0.1,::1";  // this machine is never reached through a proxy
}

void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class WebSystem final : public EngineSystem {
public:
    WebSystem() = default;
    ~WebSystem() override {
        for (auto& [id, p] : pending_) Release(*p);
        if (multi_) curl_multi_cleanup(multi_);
    }
    WebSystem(const WebSystem&) = delete;
    WebSystem& operator=(const WebSystem&) = delete;

    int order() const override { return -50; }  // early, so callbacks see a fresh frame

    WebRequest::Id Start(std::string_view url, double timeoutSeconds, WebRequest::Callback callback) {
        auto p = std::make_unique<Pending>();
        p->id = ++lastId_;
        p->url = std::string(url);
        p->timeout = std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0 ? std::min(timeoutSeconds, kLongestTimeout)
                                                                              : 0.0;
        p->startTime = Time::unscaledTimeAsDouble();
        p->startFrame = Time::frameCount();
        p->callback = std::move(callback);
        p->limit = options_.maxBodyBytes;
        p->response.url = p->url;

        if (std::string why; !Admit(p->url, why, p->response)) {
            p->response.detail = why;
            p->finished = true;
        } else if (!Launch(*p)) {
            p->finished = true;
        }
        const WebRequest::Id id = p->id;
        pending_.emplace(id, std::move(p));
        return id;
    }

    bool Cancel(WebRequest::Id id) {
        auto it = pending_.find(id);
        if (it == pending_.end()) {
            // Finished in this frame's batch but not yet called back: drop it there.
            for (auto& p : delivering_)
                if (p && p->id == id) {
                    p.reset();
                    return true;
                }
            return false;
        }
        Release(*it->second);
        pending_.erase(it);
        return true;
    }

    size_t count() const { return pending_.size(); }
    WebOptions options_;

    void OnFrameStart() override {
        if (pending_.empty()) return;
        Advance();
        const double now = Time::unscaledTimeAsDouble();
        for (auto& [id, p] : pending_)
            if (!p->finished && p->timeout > 0.0 && now - p->startTime >= p->timeout) {
                p->response.result = WebResponse::Result::ConnectionError;
                p->response.error = kTimeout;
                p->response.detail = "no answer within " + FormatSeconds(p->timeout);
                Finish(*p);
            }
        Deliver();
    }

private:
    // Checks the address before any transfer; false (with the response filled) refuses it.
    static bool Admit(const std::string& url, std::string& why, WebResponse& r) {
        r.result = WebResponse::Result::ConnectionError;
        if (url.empty()) {
            r.error = "Malformed URL";
            why = "empty address";
            Debug::LogWarning("WebRequest: no address configured");
            return false;
        }
        for (unsigned char c : url)
            if (c < 0x20 || c == 0x7f) {
                r.error = "Malformed URL";
                why = "control character in the address";
                Debug::LogError("WebRequest: refused an address with control characters");
                return false;
            }
        const size_t sep = url.find("://");
        const std::string scheme = sep == std::string::npos ? std::string() : Lower(std::string_view(url).substr(0, sep));
        if (scheme != "http" && scheme != "https") {
            r.error = "Unsupported Protocol";
            why = sep == std::string::npos ? "no scheme in the address; only http and https are fetched"
                                           : "scheme \"" + scheme + "\" refused; only http and https are fetched";
            Debug::LogError("WebRequest: refused " + utf8::EscapeForLog(url) + ": " + why);
            return false;
        }
        if (Application::internetReachability() == NetworkReachability::NotReachable) {
            r.error = "Cannot connect to destination host";
            why = "the device reports no network";
            return false;
        }
        return true;
    }

    bool Launch(Pending& p) {
        InitCurl();
        if (!multi_) multi_ = curl_multi_init();
        CURL* easy = curl_easy_init();
        if (!multi_ || !easy) {
            if (easy) curl_easy_cleanup(easy);
            p.response.error = "Out of memory";
            p.response.detail = "cannot start a transfer";
            return false;
        }
        const std::string agent =
            options_.userAgent.empty() ? Application::productName() + "/" + Application::version() : options_.userAgent;
        curl_easy_setopt(easy, CURLOPT_URL, p.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &p);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, p.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
        curl_easy_setopt(easy, CURLOPT_HTTP09_ALLOWED, 0L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the limit then applies to the decoded body
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(p.limit));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList().c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &p);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &p);
        if (p.timeout > 0.0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(p.timeout * 1000.0 + 0.5));
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            p.response.error = "Unknown Error";
            p.response.detail = "cannot queue the transfer";
            return false;
        }
        p.easy = easy;
        return true;
    }

    void Advance() {
        if (!multi_) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        bool any = ReadMessages();
        if (!any && running > 0 && options_.frameWaitMilliseconds > 0) {
            curl_multi_poll(multi_, nullptr, 0, options_.frameWaitMilliseconds, nullptr);
            curl_multi_perform(multi_, &running);
            ReadMessages();
        }
    }

    bool ReadMessages() {
        bool any = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Pending* p = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &p);
            if (!p) continue;
            Complete(*p, msg->data.result);
            any = true;
        }
        return any;
    }

    void Complete(Pending& p, CURLcode code) {
        WebResponse& r = p.response;
        long status = 0;
        curl_easy_getinfo(p.easy, CURLINFO_RESPONSE_CODE, &status);
        r.responseCode = status;
        if (p.oversized || code == CURLE_FILESIZE_EXCEEDED) {
            r.result = WebResponse::Result::DataProcessingError;
            r.error = "Response body too large";
            r.detail = "more than " + std::to_string(p.limit) + " bytes";
        } else if (code != CURLE_OK) {
            r.result = ResultOf(code);
            r.error = ErrorText(code);
            r.detail = p.errorBuffer[0] ? std::string(p.errorBuffer) : std::string(curl_easy_strerror(code));
            r.text = std::move(p.body);
        } else if (status >= 400) {
            r.result = WebResponse::Result::ProtocolError;
            r.error = WebRequest::StatusLine(status, p.reason);
            r.text = std::move(p.body);
        } else if (status < 100) {
            r.result = WebResponse::Result::DataProcessingError;
            r.error = "Received malformed response";
            r.detail = "no HTTP status";
        } else {
            r.result = WebResponse::Result::Success;
            r.text = std::move(p.body);
        }
        Finish(p);
    }

    void Finish(Pending& p) {
        Release(p);
        p.body.clear();
        p.finished = true;
    }

    void Release(Pending& p) {
        if (!p.easy) return;
        if (multi_) curl_multi_remove_handle(multi_, p.easy);
        curl_easy_cleanup(p.easy);
        p.easy = nullptr;
    }

    // Finished requests started on an earlier frame, in the order they were made.
    void Deliver() {
        const std::int64_t frame = Time::frameCount();
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->second->finished && it->second->startFrame < frame) {
                delivering_.push_back(std::move(it->second));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        // Callbacks may start or cancel requests; the map is no longer being walked.
        for (size_t i = 0; i < delivering_.size(); ++i) {
            std::unique_ptr<Pending> p = std::move(delivering_[i]);
            if (p && p->callback) p->callback(p->response);
        }
        delivering_.clear();
    }

    static std::string FormatSeconds(double s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g s", s);
        return buf;
    }

    CURLM* multi_ = nullptr;
    WebRequest::Id lastId_ = 0;
    std::map<WebRequest::Id, std::unique_ptr<Pending>> pending_;
    std::vector<std::unique_ptr<Pending>> delivering_;
};

WebSystem* System(bool create) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    return create ? &engine->GetOrAddSystem<WebSystem>() : engine->GetSystem<WebSystem>();
}

}  // namespace

WebRequest::Id WebRequest::Get(std::string_view url, double timeoutSeconds, Callback onDone) {
    WebSystem* web = System(true);
    if (!web) {
        Debug::LogError("WebRequest.Get: no engine is running; request to " + utf8::EscapeForLog(url) + " dropped");
        return 0;
    }
    return web->Start(url, timeoutSeconds, std::move(onDone));
}

bool WebRequest::Cancel(Id id) {
    WebSystem* web = System(false);
    return web && web->Cancel(id);
}

std::size_t WebRequest::pendingCount() {
    WebSystem* web = System(false);
    return web ? web->count() : 0;
}

void WebRequest::SetOptions(const WebOptions& options) {
    WebSystem* web = System(true);
    if (!web) {
        Debug::LogError("WebRequest.SetOptions: no engine is running");
        return;
    }
    web->options_ = options;
    if (web->options_.frameWaitMilliseconds < 0) web->options_.frameWaitMilliseconds = 0;
}

WebOptions WebRequest::options() {
    WebSystem* web = System(false);
    return web ? web->options_ : WebOptions{};
}

std::string WebRequest::StatusLine(long code, std::string_view reasonGiven) {
    std::string line = "HTTP/1.1 " + std::to_string(code);
    const char* reason = StandardReason(code);
    const std::string_view given = Trim(reasonGiven);
    if (reason)
        line += std::string(" ") + reason;
    else if (!given.empty())
        line += " " + std::string(given);
    return line;
}

}  // namespace engine
