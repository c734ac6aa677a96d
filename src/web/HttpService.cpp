#include "HttpService.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ConnectionLimits.h"
#include "HttpMessages.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using boost::system::error_code;
using TlsStream = beast::ssl_stream<tcp::socket>;

// What a connection may hold of a request at once: its head and body with room for the
// next pipelined one; more is refused as unreadable.
constexpr std::size_t MAX_BUFFER = std::size_t{256} * 1024;
// What a TLS connection reads at a time while it waits for a request.
constexpr std::size_t TLS_READ = 4096;
// What a closing connection reads and drops of a request it refused, so that its
// client reads the refusal rather than a reset.
constexpr std::size_t LINGER_BYTES = std::size_t{16} * 1024 * 1024;
// How long taking connections rests when descriptors or memory have run out.
constexpr std::chrono::milliseconds ACCEPT_REST{50};
constexpr char CONTINUE[] = "HTTP/1.1 100 Continue\r\n\r\n";

// The event loops' threads and the workers' for cores: a few loops hold every connection,
// and the workers take the rest of 2 x cores + 3, as an answer may wait on the disk.
struct ThreadCounts {
    std::size_t loops;
    std::size_t workers;
};
ThreadCounts threadCounts() {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t loops = std::clamp<std::size_t>(cores / 4, 1, 4);
    return {loops, 2 * cores + 2 - loops};
}

// The file descriptors the process may open, raised first as far as the system lets it.
std::size_t openableDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        const rlim_t wanted = limit.rlim_max;
        limit.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : static_cast<std::size_t>(limit.rlim_cur);
}

// A connection as the service reaches it to stop it.
class Link {
  public:
    Link() = default;
    virtual ~Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    Link(Link&&) = delete;
    Link& operator=(Link&&) = delete;
    // From any thread: closes the connection if it waits for a request, else lets the
    // request under way end (its reply then closes it).
    virtual void stop() = 0;
};

// What every connection shares.
struct Shared {
    HttpHandler handler;
    HttpLimits limits;
    std::optional<ServedHosts> hosts;  // set before the first connection is taken
    std::unique_ptr<ConnectionLimits> counts;
    net::thread_pool* workers = nullptr;
    std::atomic<bool> stopping{false};
    std::mutex linksMutex;
    std::condition_variable linksGone;
    std::unordered_map<const Link*, std::weak_ptr<Link>> links;  // every connection alive
    std::size_t answering = 0;  // workers in a request's turn; guarded by linksMutex
};

// Counts a worker in a request's turn for as long as it lives, so that a stop knows
// whether one is still under way.
class Answering {
  public:
    explicit Answering(Shared& shared) : shared_(shared) {
        std::lock_guard<std::mutex> lock(shared_.linksMutex);
        ++shared_.answering;
    }
    ~Answering() {
        std::lock_guard<std::mutex> lock(shared_.linksMutex);
        --shared_.answering;
    }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
    Answering(Answering&&) = delete;
    Answering& operator=(Answering&&) = delete;

  private:
    Shared& shared_;
};

WebResponse answered(const HttpHandler& handler, const WebRequest& request) {
    try {
        return handler(request);
    } catch (const std::exception&) {
        return refusal(500);
    }
}

http::response<http::string_body> replyOf(WebResponse response, unsigned version, bool noStore,
                                          bool head, bool keepAlive) {
    http::response<http::string_body> reply;
    reply.version(version);
    reply.result(static_cast<unsigned>(response.status));
    for (const ReplyHeader& header : replyHeaders(response, noStore)) {
        reply.set(header.name, header.value);
    }
    reply.keep_alive(keepAlive);
    if (head) {
        reply.content_length(response.body.size());
    } else {
        reply.body() = std::move(response.body);
        reply.prepare_payload();
    }
    return reply;
}

// Every value of field in message, in their order.
std::vector<std::string> valuesOf(const http::request<http::string_body>& message,
                                  http::field field) {
    std::vector<std::string> values;
    const auto range = message.equal_range(field);
    std::transform(range.first, range.second, std::back_inserter(values),
                   [](const auto& one) { return std::string(one.value()); });
    return values;
}

RequestHead headOf(const http::request<http::string_body>& message) {
    RequestHead head;
    head.version = message.version();
    head.method = std::string(message.method_string());
    head.hosts = valuesOf(message, http::field::host);
    head.origins = valuesOf(message, http::field::origin);
    head.contentLengths = valuesOf(message, http::field::content_length);
    return head;
}

// The status of the refusal a failed read earns, or 0 when the connection just ends:
// the client went, or the time ran out.
int refusalFor(const error_code& failed) {
    if (failed == http::error::body_limit) return 413;
    if (failed == http::error::header_limit) return 431;
    const bool unreadable =
        failed.category() == http::make_error_code(http::error::bad_method).category() &&
        failed != http::error::end_of_stream && failed != http::error::partial_message;
    return unreadable ? 400 : 0;
}

// One client's connection, plain or TLS, in turns: wait for a request's first byte, read
// it whole, hand it to a worker, write its reply, then wait again. Each turn has its
// deadline, but a worker's: the client is not to blame for it. Runs on its own event
// loop's thread, but for the worker's turn, in which nothing else touches it: the worker
// answers, writes of a plain reply what the socket takes at once, and posts the rest back.
template <class Stream>
class Connection final : public Link, public std::enable_shared_from_this<Connection<Stream>> {
  public:
    static constexpr bool TLS = std::is_same_v<Stream, TlsStream>;

    Connection(Shared& shared, Stream stream, std::string address)
        : shared_(shared),
          stream_(std::move(stream)),
          executor_(socket().get_executor()),
          timer_(executor_),
          address_(std::move(address)),
          buffer_(MAX_BUFFER) {}
    ~Connection() override {
        shared_.counts->release(address_);
        std::lock_guard<std::mutex> lock(shared_.linksMutex);
        shared_.links.erase(this);
        if (shared_.links.empty()) shared_.linksGone.notify_all();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&&) = delete;
    Connection& operator=(Connection&&) = delete;

    const net::any_io_executor& executor() const { return executor_; }

    void begin() {
        {
            std::lock_guard<std::mutex> lock(shared_.linksMutex);
            shared_.links.emplace(this, this->weak_from_this());
        }
        // Checked once listed: a stop that listed the connections before has set it.
        if (shared_.stopping) return close();
        error_code ignored;
        socket().non_blocking(true, ignored);  // a worker's write never waits for the client
        if constexpr (TLS) {
            phase_ = Phase::Handshake;
            arm(shared_.limits.readTimeout);
            stream_.async_handshake(net::ssl::stream_base::server,
                                    [self = this->shared_from_this()](const error_code& failed) {
                                        if (failed) return self->close();
                                        self->idle();
                                    });
        } else {
            idle();
        }
    }

    void stop() override {
        net::post(executor_, [self = this->shared_from_this()] {
            if (self->phase_ == Phase::Idle) self->close();
        });
    }

  private:
    enum class Phase { Handshake, Idle, Reading, Working, Writing, Closing };

    tcp::socket& socket() {
        if constexpr (TLS) {
            return stream_.next_layer();
        } else {
            return stream_;
        }
    }

    // Waits for the next request; one already in the buffer, pipelined, is read at once.
    void idle() {
        if (shared_.stopping) return linger();
        if (buffer_.size() > 0) return read();
        phase_ = Phase::Idle;
        buffer_.shrink_to_fit();  // an idle connection holds no buffer
        arm(shared_.limits.idleTimeout);
        if constexpr (TLS) {
            stream_.async_read_some(
                buffer_.prepare(TLS_READ),
                [self = this->shared_from_this()](const error_code& failed, std::size_t got) {
                    self->buffer_.commit(got);
                    if (failed) return self->close();
                    self->read();
                });
        } else {
            socket().async_wait(tcp::socket::wait_read,
                                [self = this->shared_from_this()](const error_code& failed) {
                                    if (failed) return self->close();
                                    self->read();
                                });
        }
    }

    // Reads a request whole within the read timeout from now, its first byte's arrival.
    void read() {
        phase_ = Phase::Reading;
        arm(shared_.limits.readTimeout);
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(MAX_HEAD));
        // The head is read whole before its length is weighed, by headRefusal, so that a
        // length given twice is told as such even when it is over the limit; the limit then
        // holds for a chunked body. Not boost::none: Beast 1.74 takes any length for over
        // a limit of none.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](const error_code& failed, std::size_t) {
                if (failed) return self->readFailed(failed);
                const Shared& shared = self->shared_;
                const int refused =
                    headRefusal(headOf(self->parser_->get()), *shared.hosts, shared.limits.maxBody);
                if (refused != 0) return self->refuse(refused);
                self->parser_->body_limit(shared.limits.maxBody);
                if (self->parser_->is_done()) return self->dispatch();
                if (beast::iequals(self->parser_->get()[http::field::expect], "100-continue")) {
                    return net::async_write(self->stream_,
                                            net::buffer(CONTINUE, sizeof CONTINUE - 1),
                                            [self](const error_code& unsent, std::size_t) {
                                                if (unsent) return self->close();
                                                self->readBody();
                                            });
                }
                self->readBody();
            });
    }

    void readBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](const error_code& failed, std::size_t) {
                             if (failed) return self->readFailed(failed);
                             self->dispatch();
                         });
    }

    void readFailed(const error_code& failed) {
        const int status = refusalFor(failed);
        if (status == 0) return close();
        refuse(status);
    }

    // Hands the request to a worker; its reply comes back to this connection's loop.
    void dispatch() {
        phase_ = Phase::Working;
        disarm();
        http::request<http::string_body> message = parser_->release();
        parser_.reset();
        const bool keepAlive = message.keep_alive();
        const unsigned version = message.version();
        const bool head = message.method() == http::verb::head;
        RequestTarget target = readTarget(message.target());
        const bool noStore = keptFromCaches(target.path);
        WebRequest request;
        request.method = std::string(message.method_string());
        request.path = std::move(target.path);
        request.query = std::move(target.query);
        request.contentType = std::string(message[http::field::content_type]);
        request.authorization = std::string(message[http::field::authorization]);
        request.cookie = std::string(message[http::field::cookie]);
        request.body = std::move(message.body());
        request.client = address_;
        net::post(*shared_.workers, [self = this->shared_from_this(), request = std::move(request),
                                     keepAlive, version, head, noStore] {
            const Answering answering(self->shared_);
            WebResponse response = answered(self->shared_.handler, request);
            const bool keep = keepAlive && !self->shared_.stopping;
            self->reply_.emplace(replyOf(std::move(response), version, noStore, head, keep));
            self->serializer_.emplace(*self->reply_);
            // A plain reply is sent from here as far as the socket takes it at once, the
            // loop only finishing what is left: the client need not wait for the loop.
            // Nothing else touches the socket meanwhile.
            error_code unsent = net::error::would_block;
            if constexpr (!TLS) http::write(self->socket(), *self->serializer_, unsent);
            net::post(self->executor_, [self, unsent, keep] { self->finishWriting(unsent, keep); });
        });
    }

    void refuse(int status) {
        reply_.emplace(replyOf(refusal(status), 11, true, false, false));
        serializer_.emplace(*reply_);
        finishWriting(net::error::would_block, false);
    }

    // Writes what is left of the reply, then waits for the next request or closes.
    void finishWriting(const error_code& unsent, bool keepAlive) {
        if (unsent && unsent != net::error::would_block) return close();
        if (serializer_->is_done()) return written(keepAlive);
        phase_ = Phase::Writing;
        arm(shared_.limits.writeTimeout);
        http::async_write(
            stream_, *serializer_,
            [self = this->shared_from_this(), keepAlive](const error_code& failed, std::size_t) {
                if (failed) return self->close();
                self->written(keepAlive);
            });
    }

    void written(bool keepAlive) {
        serializer_.reset();
        reply_.reset();
        if (keepAlive) return idle();
        linger();
    }

    // Says it is done sending, then drops what the client still sends until it closes
    // too, for at most the read timeout.
    void linger() {
        phase_ = Phase::Closing;
        error_code ignored;
        socket().shutdown(tcp::socket::shutdown_send, ignored);
        arm(shared_.limits.readTimeout);
        drain();
    }

    void drain() {
        socket().async_read_some(
            buffer_.prepare(TLS_READ),
            [self = this->shared_from_this()](const error_code& failed, std::size_t got) {
                self->buffer_.commit(got);
                self->buffer_.consume(self->buffer_.size());
                self->drained_ += got;
                if (failed || self->drained_ > LINGER_BYTES) return self->close();
                self->drain();
            });
    }

    void close() {
        phase_ = Phase::Closing;
        disarm();
        error_code ignored;
        socket().close(ignored);
    }

    // Closes the connection after, unless armed again or disarmed first.
    void arm(std::chrono::milliseconds after) {
        timer_.expires_after(after);
        timer_.async_wait(
            [self = this->shared_from_this(), armed = ++armed_](const error_code& failed) {
                if (failed || armed != self->armed_) return;
                error_code ignored;
                self->socket().close(ignored);  // what waits on it ends in an error
            });
    }
    void disarm() {
        ++armed_;
        timer_.cancel();
    }

    Shared& shared_;
    Stream stream_;
    const net::any_io_executor executor_;
    net::steady_timer timer_;
    const std::string address_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> reply_;
    std::optional<http::response_serializer<http::string_body>> serializer_;
    Phase phase_ = Phase::Idle;
    std::uint64_t armed_ = 0;  // which arming a timer's wait belongs to
    std::size_t drained_ = 0;
};

}  // namespace

struct HttpService::State {
    Shared shared;
    std::optional<net::ssl::context> tls;
    // Declared after what their connections use and before the workers, whose queued
    // jobs hold connections that must go before their loops.
    std::vector<std::unique_ptr<net::io_context>> loops;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    std::unique_ptr<net::thread_pool> workers;
    std::optional<tcp::acceptor> acceptor;  // on the first loop
    std::optional<net::steady_timer> rest;
    std::size_t nextLoop = 0;  // the loop of the next connection, on the first loop only
    std::size_t cap = 0;
    std::size_t workerCount = 0;
    std::vector<std::thread> threads;
    bool abandoned = false;  // a stop left a request's turn running

    void accept();
    void admit(tcp::socket socket);
};

void HttpService::State::accept() {
    net::io_context& loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop, [this](const error_code& failed, tcp::socket socket) {
        if (failed == net::error::operation_aborted || !acceptor->is_open()) return;
        if (failed == net::error::no_descriptors || failed == net::error::no_buffer_space ||
            failed == net::error::no_memory || failed.value() == ENFILE) {
            // Taking more would fail at once again: rest until some connections end.
            rest->expires_after(ACCEPT_REST);
            rest->async_wait([this](const error_code& stopped) {
                if (!stopped && !shared.stopping) accept();
            });
            return;
        }
        if (!failed) admit(std::move(socket));
        accept();
    });
}

void HttpService::State::admit(tcp::socket socket) {
    error_code failed;
    const tcp::endpoint peer = socket.remote_endpoint(failed);
    if (failed) return;
    std::string address = peer.address().to_string();
    if (!shared.counts->admit(address)) return;      // the socket closes as it goes
    socket.set_option(tcp::no_delay(true), failed);  // a reply leaves at once, not after an ACK
    if (tls) {
        auto connection = std::make_shared<Connection<TlsStream>>(
            shared, TlsStream(std::move(socket), *tls), std::move(address));
        net::post(connection->executor(), [connection] { connection->begin(); });
    } else {
        auto connection = std::make_shared<Connection<tcp::socket>>(shared, std::move(socket),
                                                                    std::move(address));
        net::post(connection->executor(), [connection] { connection->begin(); });
    }
}

HttpService::HttpService(std::unique_ptr<State> state) : state_(std::move(state)) {}

HttpService::~HttpService() {
    if (!state_->threads.empty()) stop();
}

Expected<std::unique_ptr<HttpService>> HttpService::make(HttpHandler handler, HttpLimits limits,
                                                         const std::string& tlsCert,
                                                         const std::string& tlsKey) {
    auto state = std::make_unique<State>();
    if (!tlsCert.empty()) {
        net::ssl::context& tls = state->tls.emplace(net::ssl::context::tls_server);
        tls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                        net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                        net::ssl::context::no_tlsv1_1 | net::ssl::context::no_compression |
                        net::ssl::context::single_dh_use);
        error_code failed;
        tls.use_certificate_chain_file(tlsCert, failed);
        if (!failed) tls.use_private_key_file(tlsKey, net::ssl::context::pem, failed);
        if (failed) return Failure{"not a PEM certificate that matches " + tlsKey};
    }
    const ThreadCounts counts = threadCounts();
    for (std::size_t i = 0; i < counts.loops; ++i) {
        state->loops.push_back(std::make_unique<net::io_context>(1));  // one thread each
    }
    state->workerCount = counts.workers;
    state->rest.emplace(*state->loops.front());
    // A quarter of the descriptors stays for the records and the folder's files.
    state->cap = std::min(limits.connections, openableDescriptors() / 4 * 3);
    state->shared.counts = std::make_unique<ConnectionLimits>(state->cap, limits.perAddress);
    state->shared.handler = std::move(handler);
    state->shared.limits = limits;
    return std::unique_ptr<HttpService>(new HttpService(std::move(state)));
}

Status HttpService::listen(const std::string& host, int port) {
    net::io_context& loop = *state_->loops.front();
    error_code failed;
    tcp::resolver resolver(loop);
    const tcp::resolver::results_type found =
        resolver.resolve(host, std::to_string(port),
                         tcp::resolver::passive | tcp::resolver::numeric_service, failed);
    if (failed) return Failure{failed.message()};
    for (const tcp::resolver::results_type::value_type& entry : found) {
        tcp::acceptor acceptor(loop);
        // The address may be taken again at once after a restart, but never shared with
        // a listener still there: no SO_REUSEPORT.
        acceptor.open(entry.endpoint().protocol(), failed);
        if (!failed) acceptor.set_option(tcp::acceptor::reuse_address(true), failed);
        if (!failed) acceptor.bind(entry.endpoint(), failed);
        if (!failed) acceptor.listen(net::socket_base::max_listen_connections, failed);
        if (!failed) {
            state_->acceptor.emplace(std::move(acceptor));
            return Done{};
        }
    }
    return Failure{failed ? failed.message() : "no address to listen on"};
}

int HttpService::port() const {
    error_code failed;
    return state_->acceptor ? state_->acceptor->local_endpoint(failed).port() : 0;
}

std::size_t HttpService::connectionCap() const { return state_->cap; }

void HttpService::start(ServedHosts hosts) {
    State& state = *state_;
    state.shared.hosts.emplace(std::move(hosts));
    state.workers = std::make_unique<net::thread_pool>(state.workerCount);
    state.shared.workers = state.workers.get();
    state.accept();
    for (const std::unique_ptr<net::io_context>& loop : state.loops) {
        state.keepRunning.push_back(net::make_work_guard(*loop));
        state.threads.emplace_back([&loop = *loop] { loop.run(); });
    }
}

bool HttpService::stop() {
    State& state = *state_;
    if (state.threads.empty()) return !state.abandoned;
    state.shared.stopping = true;
    net::post(*state.loops.front(), [&state] {
        error_code ignored;
        if (state.acceptor) state.acceptor->close(ignored);
        state.rest->cancel();
    });
    std::vector<std::shared_ptr<Link>> open;
    {
        std::lock_guard<std::mutex> lock(state.shared.linksMutex);
        for (const auto& entry : state.shared.links) {
            if (std::shared_ptr<Link> link = entry.second.lock()) open.push_back(std::move(link));
        }
    }
    for (const std::shared_ptr<Link>& link : open) link->stop();
    open.clear();  // the connections end on their loops, not held here
    {
        std::unique_lock<std::mutex> lock(state.shared.linksMutex);
        state.shared.linksGone.wait_for(lock, state.shared.limits.readTimeout,
                                        [&state] { return state.shared.links.empty(); });
    }
    for (const std::unique_ptr<net::io_context>& loop : state.loops) loop->stop();
    for (std::thread& thread : state.threads) thread.join();
    state.threads.clear();
    state.workers->stop();  // no request's turn begins from here on
    {
        std::lock_guard<std::mutex> lock(state.shared.linksMutex);
        state.abandoned = state.shared.answering > 0;
    }
    if (state.abandoned) {
        // A turn that outlasted the read timeout is never waited for: its worker is left
        // running, never joined, and the caller ends the process.
        (void)state.workers.release();
        return false;
    }
    state.workers->join();
    return true;
}
