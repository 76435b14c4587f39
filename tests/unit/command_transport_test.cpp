// The command scheme and the message channel, host side: every request check, the invoke
// key, and the answers.

#include <gtest/gtest.h>

#include <variant>

#include "app/application.hpp"
#include "common/bounded_json.hpp"
#include "ipc/command_transport.hpp"
#include "ipc/protocol.hpp"
#include "plugins/builtin_plugins.hpp"

namespace zirfo::ipc {
namespace {

using plugins::Json;

// Fixed bytes, so that the application built by the fixture and the requests made by the tests
// hold the same key, and the expected texts can be written out exactly.
constexpr std::array<std::uint8_t, 16> kKeyBytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// The key as a request carries it, in the Zirfo-Invoke-Key header or a message's "invokeKey". The
// wrong-key cases need it longer than 19 characters, as they cut it there, and short enough that
// one more character is still shown whole.
const std::string kKey = InvokeKey::from_bytes(kKeyBytes).script_text();

// Echoes its arguments; "spawn" runs on a worker.
class EchoPlugin final : public plugins::Plugin {
 public:
  // The fixture grants shell:allow-spawn, so the plugin has to answer to "shell" for its spawn
  // command to be allowed.
  std::string_view name() const override { return "shell"; }
  // Only "spawn" asks for a worker, which lets a test see that the transport passes the plugin's
  // choice on to its caller.
  plugins::Execution execution(std::string_view command) const override {
    return command == "spawn" ? plugins::Execution::kWorker : plugins::Execution::kMainThread;
  }
  // The result is the arguments themselves, so the answer's body shows what the transport made of
  // the request's body.
  plugins::CommandResult handle(std::string_view, const Json& arguments, const plugins::Caller&) const override {
    return arguments;
  }
};

// Each test gets an application of its own, with the real transport, registry and access rules;
// only the echoing plugin and the fixed key belong to the tests.
class Transport : public ::testing::Test {
 protected:
  Transport() {
    plugins::Registry registry;
    EXPECT_TRUE(registry.add(std::make_unique<EchoPlugin>()).ok());
    // The name and version given here are what plugin:app|name and plugin:app|version answer, so
    // the expected texts below change with them.
    for (auto& plugin : plugins::builtin_plugins({"breltoZIRFO", "1.5.3", "ch.brelto.zirfo"})) {
      EXPECT_TRUE(registry.add(std::move(plugin)).ok());
    }
    // The program's own permissions plus one. plugin:shell|execute stays ungranted, and the tests
    // use it as the command that is refused.
    auto capability = acl::program_capability();
    capability.permissions.push_back("shell:allow-spawn");  // stands for an echoing command
    auto context = app::build_application_context({}).value();
    context.permissions = acl::Authority(acl::resolve(capability, acl::permission_manifests()).value());
    // The context and the registry are moved in here, so every plugin and permission has to be in
    // place before this line.
    application_ = std::make_unique<app::Application>(std::move(context), std::move(registry),
                                                      InvokeKey::from_bytes(kKeyBytes), [] { return success(); });
  }

  // A complete, valid request, which each test then spoils in one place. The command goes into the
  // URL as given, so callers encode it themselves: plugin%3Aapp%7Cversion stands for
  // plugin:app|version. Tests reach the headers by position, so their order must stay: 0 is the
  // content type, 3 the invoke key and 4 the origin.
  static SchemeRequest post(std::string command, std::string body = "{}") {
    return SchemeRequest{"POST",
                         "zirfo-ipc://localhost/" + command,
                         {{"Content-Type", "application/json"},
                          {"Zirfo-Callback", "11"},
                          {"Zirfo-Error", "22"},
                          {"Zirfo-Invoke-Key", kKey},
                          {"Origin", "zirfo://localhost"}},
                         {body.begin(), body.end()}};
  }

  // The document is the address of the page that the request is said to come from; a test passes
  // another one to play a page that is not the host's.
  SchemeOutcome handle(const SchemeRequest& request, std::string document = "zirfo://localhost/") const {
    return application_->transport().handle(request, ViewIdentity{"main", "main", std::move(document)});
  }

  // The answer of a request that the transport answers at once or after running on the main thread.
  Response answered(const SchemeRequest& request, std::string document = "zirfo://localhost/") const {
    auto outcome = handle(request, std::move(document));
    // A prepared command is run right here whatever its execution says, so the worker command
    // "spawn" is answered through this helper too.
    if (auto* prepared = std::get_if<PreparedCommand>(&outcome)) return answer_for(prepared->run({"main", "main"}));
    EXPECT_TRUE(std::holds_alternative<Response>(outcome));
    // Any other outcome has already failed the test above; the empty response lets the caller's
    // checks go on instead of throwing on the wrong alternative.
    return std::holds_alternative<Response>(outcome) ? std::get<Response>(outcome) : Response{};
  }

  std::unique_ptr<app::Application> application_;
};

std::string text_of(const Response& response) { return {response.body.begin(), response.body.end()}; }

// The page and the command scheme are different origins. Without the first header the page's
// script could not read the answer at all, and without the second it could not see Zirfo-Result,
// which tells a result from an error.
void expect_cors(const Response& response) {
  EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(response.header("Access-Control-Expose-Headers"), "Zirfo-Result");
}

TEST_F(Transport, RefusesMethodsOtherThanPostAndOptions) {
  // The lower-case "post" shows that the method is compared exactly as written.
  for (const char* method : {"GET", "PUT", "DELETE", "HEAD", "post"}) {
    auto request = post("plugin%3Aapp%7Cversion");
    request.method = method;
    const Response response = answered(request);
    EXPECT_EQ(response.status, 405) << method;
    EXPECT_EQ(response.header("Content-Type"), "text/plain");
    EXPECT_EQ(text_of(response), "only POST and OPTIONS are allowed");
    expect_cors(response);
  }
}

TEST_F(Transport, AnswersOptionsAtOnceWithAnEmptyBody) {
  // A preflight comes from the engine itself and carries neither key nor callbacks, so it has to
  // succeed without any header and whatever command the URL names.
  const Response response = answered(SchemeRequest{"OPTIONS", "zirfo-ipc://localhost/anything", {}, {}});
  EXPECT_EQ(response.status, 200);
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(response.header("Access-Control-Allow-Headers"), "*");
  expect_cors(response);
}

TEST_F(Transport, AnswersEachMalformedRequestWithAOneLineFault) {
  auto without = [](std::string name) {
    auto request = post("plugin%3Aapp%7Cversion");
    std::erase_if(request.headers, [&](const auto& header) { return header.first == name; });
    return request;
  };
  // Changes one header and leaves the rest valid, so the fault reported can only come from that
  // header.
  auto with = [](std::string name, std::string value) {
    auto request = post("plugin%3Aapp%7Cversion");
    for (auto& header : request.headers) {
      if (header.first == name) header.second = value;
    }
    return request;
  };
  auto at = [](std::string url) {
    auto request = post("");
    request.url = url;
    return request;
  };
  // Each request with the exact fault it must get. "application/jsonx" shows that a mere prefix of
  // the content type does not count. Callback ids are plain decimal numbers of 32 bits: 4294967296
  // is one more than the largest, and a sign, a letter, a 0x prefix or an empty value is refused.
  // In the URLs, %00 is a NUL, %ff is not valid UTF-8 and %zz is no escape at all; each counts as
  // naming no command.
  const std::vector<std::pair<SchemeRequest, std::string>> cases = {
      {without("Content-Type"), "missing Content-Type header"},
      {with("Content-Type", "text/plain"),
       "unsupported Content-Type, expected application/json or application/octet-stream"},
      {with("Content-Type", "application/jsonx"),
       "unsupported Content-Type, expected application/json or application/octet-stream"},
      {without("Zirfo-Callback"), "missing Zirfo-Callback header"},
      {with("Zirfo-Callback", "12a"), "Zirfo-Callback header is not a callback id"},
      {with("Zirfo-Callback", "-1"), "Zirfo-Callback header is not a callback id"},
      {with("Zirfo-Callback", "4294967296"), "Zirfo-Callback header is not a callback id"},
      {with("Zirfo-Callback", ""), "Zirfo-Callback header is not a callback id"},
      {without("Zirfo-Error"), "missing Zirfo-Error header"},
      {with("Zirfo-Error", "0x10"), "Zirfo-Error header is not a callback id"},
      {without("Zirfo-Invoke-Key"), "missing Zirfo-Invoke-Key header"},
      {without("Origin"), "missing Origin header"},
      {at("zirfo-ipc://localhost/"), "the request URL names no command"},
      {at("zirfo-ipc://localhost"), "the request URL names no command"},
      {at("zirfo-ipc://localhost/%00"), "the request URL names no command"},
      {at("zirfo-ipc://localhost/%ff"), "the request URL names no command"},
      {at("zirfo-ipc://localhost/%zz"), "the request URL names no command"},
      {post("plugin%3Aapp%7Cversion", "{\"path\":"), "the request body is not valid JSON"},
      {post("plugin%3Aapp%7Cversion", ""), "the request body is not valid JSON"},
  };
  for (const auto& [request, text] : cases) {
    const Response response = answered(request);
    EXPECT_EQ(response.status, 500) << text;
    EXPECT_EQ(response.header("Content-Type"), "text/plain") << text;
    EXPECT_EQ(text_of(response), text);
    expect_cors(response);
  }
  // The request itself is valid here; what is absent is the view that sent it.
  const Response gone =
      std::get<Response>(application_->transport().handle(post("plugin%3Aapp%7Cversion"), std::nullopt));
  EXPECT_EQ(gone.status, 500);
  EXPECT_EQ(text_of(gone), "failed to acquire webview reference");
}

TEST_F(Transport, FailsARequestWithoutAUrlAsTheAssetSchemeDoes) {
  // Without a URL even a preflight, or a request that is right in every other way, is failed.
  auto complete = post("plugin%3Aapp%7Cversion");
  complete.url.reset();
  // The outcome is an Error and not a Response, so there is no status or header to check, even for
  // OPTIONS, which otherwise gets 200.
  for (const SchemeRequest& request : {SchemeRequest{"OPTIONS", std::nullopt, {}, {}}, complete}) {
    const auto outcome = handle(request);
    ASSERT_TRUE(std::holds_alternative<Error>(outcome)) << request.method;
    EXPECT_EQ(std::get<Error>(outcome).message, "Could not get uri.");
  }
}

TEST_F(Transport, DiscardsAWrongKeyNamingOnlyTheReceivedKey) {
  // Each key sent, with the way the diagnostic shows it. Control bytes and bytes beyond ASCII
  // become \x and two hex digits, so the two bytes of é give \xc3\xa9, while quotes and
  // backslashes get a backslash. A key of exactly the shown length appears whole; the last case is
  // cut and states its full length.
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"", "\"\""},
      {kKey.substr(0, 19), "\"" + kKey.substr(0, 19) + "\""},
      {kKey + "x", "\"" + kKey + "x\""},
      {"line\nbreak\t\x1b[31m\"\\", "\"line\\x0abreak\\x09\\x1b[31m\\\"\\\\\""},
      {"caf\xc3\xa9", "\"caf\\xc3\\xa9\""},
      {std::string(kWrongKeyShownBytes, 'k'), "\"" + std::string(kWrongKeyShownBytes, 'k') + "\""},
      // A longer key is named by its start and its length.
      {std::string(100'000, 'k'),
       "\"" + std::string(kWrongKeyShownBytes, 'k') + "\"... (100000 bytes, the first 64 shown)"},
  };
  for (const auto& [key, shown] : keys) {
    auto request = post("plugin%3Aapp%7Cversion");
    request.headers[3].second = key;
    const auto outcome = handle(request);
    // Discarded means that the sender gets no answer at all, only the host has a line to write.
    ASSERT_TRUE(std::holds_alternative<Discarded>(outcome)) << shown;
    const std::string& line = std::get<Discarded>(outcome).diagnostic;
    EXPECT_EQ(line, "zirfo: discarded a command request with a wrong invoke key: " + shown);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The real key must not appear in the line. The exception is the case kKey + "x", where the
    // received key itself begins with the real one, so finding it there gives nothing more away.
    EXPECT_EQ(line.find(kKey, 1), key.starts_with(kKey) ? line.find(kKey) : std::string::npos);
  }
}

TEST_F(Transport, AnswersACommandsOutcomeWithTheResultHeader) {
  const Response version = answered(post("plugin%3Aapp%7Cversion"));
  EXPECT_EQ(version.status, 200);
  EXPECT_EQ(version.header("Content-Type"), "application/json");
  EXPECT_EQ(version.header("Zirfo-Result"), "ok");
  EXPECT_EQ(text_of(version), "\"1.5.3\"");
  expect_cors(version);

  const Response refused = answered(post("plugin%3Ashell%7Cexecute"));
  // The status stays 200 because the transport did its part; that the command was refused is told
  // by Zirfo-Result, with the message as a JSON string.
  EXPECT_EQ(refused.status, 200);
  EXPECT_EQ(refused.header("Zirfo-Result"), "error");
  EXPECT_EQ(text_of(refused), "\"Command plugin:shell|execute not allowed by ACL\"");

  // Unencoded names and content-type parameters are accepted as they are.
  auto plain = post("plugin:app|name");
  // The type is matched without regard to case, and what follows the semicolon is ignored.
  plain.headers[0].second = "Application/JSON; charset=utf-8";
  EXPECT_EQ(text_of(answered(plain)), "\"breltoZIRFO\"");
}

TEST_F(Transport, HandsArgumentsToTheCommandAsJsonOrBytes) {
  // The echoed object comes back with its keys sorted and with ü escaped, so the answer is plain
  // ASCII.
  EXPECT_EQ(text_of(answered(post("plugin%3Ashell%7Cspawn", R"({"path":"ü","n":[1,2]})"))),
            R"({"n":[1,2],"path":"\u00fc"})");
  // The length is given because the text starts with a NUL byte, at which a plain C string would
  // end. The bytes reach the command as an array of numbers from 0 to 255.
  auto raw = post("plugin%3Ashell%7Cspawn", std::string("\x00\xff\x7f", 3));
  raw.headers[0].second = "application/octet-stream";
  EXPECT_EQ(text_of(answered(raw)), "[0,255,127]");
}

TEST_F(Transport, RefusesPluginCommandsFromPagesThatAreNotTheHosts) {
  auto from_remote_origin = post("plugin%3Aapp%7Cversion");
  from_remote_origin.headers[4].second = "https://brelto.ch";
  // The document's address and the Origin header are checked separately: in each case one of them
  // is the host's own, and the other alone is enough for a refusal.
  for (const auto& [request, document] : std::vector<std::pair<SchemeRequest, std::string>>{
           {post("plugin%3Aapp%7Cversion"), "https://brelto.ch/breltozirfo"},
           {from_remote_origin, "zirfo://localhost/"},
       }) {
    const Response response = answered(request, document);
    EXPECT_EQ(response.header("Zirfo-Result"), "error");
    EXPECT_EQ(text_of(response), "\"Command plugin:app|version not allowed by ACL\"");
  }
}

TEST_F(Transport, LeavesAsynchronousCommandsToTheCaller) {
  // Goes through handle() and not answered(), which would run the command; here it must come back
  // still to be run, with the plugin's prefix taken off its name.
  auto outcome = handle(post("plugin%3Ashell%7Cspawn"));
  ASSERT_TRUE(std::holds_alternative<PreparedCommand>(outcome));
  EXPECT_EQ(std::get<PreparedCommand>(outcome).execution, plugins::Execution::kWorker);
  EXPECT_EQ(std::get<PreparedCommand>(outcome).command, "spawn");
}

// Messages of the channel, as the bridge posts them once the command scheme failed.
std::string message(std::string command, std::string key = kKey, std::string payload = "{}") {
  // Nothing is escaped here, so the command, key and payload must already be valid inside JSON
  // text. A key passed as "guess\\n" is therefore read by the host as "guess" and a line break.
  return R"({"cmd":")" + command + R"(","callback":11,"error":22,"payload":)" + payload +
         R"(,"options":{"commandSchemeBlocked":true},"invokeKey":")" + key + "\"}";
}

TEST_F(Transport, AnswersChannelMessagesByRunningTheirHandlerInThePage) {
  const ViewIdentity view{"main", "main", "zirfo://localhost/"};
  const auto& transport = application_->transport();
  // Does the caller's part: a ChannelCall is run and its result made into a script, while a string
  // is already the finished script that reports a fault.
  auto script = [&](const std::string& text, const ViewIdentity& from) {
    auto outcome = transport.handle_message(text, from);
    if (auto* call = std::get_if<ChannelCall>(&outcome)) {
      return callback_script(call->callback, call->error_callback, call->command.run({"main", "main"}));
    }
    return std::holds_alternative<std::string>(outcome) ? std::get<std::string>(outcome) : std::string("discarded");
  };
  // Callback 11 receives results and callback 22 receives errors, as message() numbers them.
  EXPECT_EQ(script(message("plugin:app|version"), view), "window.__ZIRFO_BRIDGE__.runCallback(11, \"1.5.3\")");
  EXPECT_EQ(script(message("plugin:shell|execute"), view),
            "window.__ZIRFO_BRIDGE__.runCallback(22, \"Command plugin:shell|execute not allowed by ACL\")");
  // The line separator U+2028 is decoded from the message and has to be escaped again in the
  // script, since older JavaScript ends a line at it even within a string.
  EXPECT_EQ(script(message("plugin:shell|spawn", kKey, R"({"text":"</script>\u2028"})"), view),
            R"(window.__ZIRFO_BRIDGE__.runCallback(11, {"text":"</script>\u2028"}))");
  EXPECT_EQ(script(message("plugin:app|version"), {"main", "main", "https://brelto.ch/"}),
            "window.__ZIRFO_BRIDGE__.runCallback(22, \"Command plugin:app|version not allowed by ACL\")");
  // An absent key is answered with an error, whereas a wrong one, further down, is discarded.
  EXPECT_EQ(script(R"({"cmd":"plugin:app|version","callback":11,"error":22,"payload":{}})", view),
            "window.__ZIRFO_BRIDGE__.runCallback(22, \"missing invoke key\")");
  EXPECT_EQ(script(R"({"callback":11,"error":22,"payload":{},"invokeKey":")" + kKey + "\"}", view),
            "window.__ZIRFO_BRIDGE__.runCallback(22, \"the message names no command\")");
  EXPECT_EQ(script(R"({"cmd":"plugin:app|version","callback":11,"error":22,"invokeKey":")" + kKey + "\"}", view),
            "window.__ZIRFO_BRIDGE__.runCallback(22, \"the message carries no arguments\")");
  // Without both callback ids no one can be answered.
  for (const char* unanswerable : {"not json", "[]", R"({"cmd":"plugin:app|version","callback":11,"payload":{}})",
                                   R"({"cmd":"x","callback":-1,"error":22,"payload":{}})",
                                   R"({"cmd":"x","callback":4294967296,"error":22,"payload":{}})"}) {
    auto outcome = transport.handle_message(unanswerable, view);
    ASSERT_TRUE(std::holds_alternative<Discarded>(outcome)) << unanswerable;
    // An empty diagnostic: such a message leaves the host nothing to write, unlike one with a
    // wrong key.
    EXPECT_EQ(std::get<Discarded>(outcome).diagnostic, "") << unanswerable;
  }
  auto wrong_key = transport.handle_message(message("plugin:app|version", "guess\\n"), view);
  ASSERT_TRUE(std::holds_alternative<Discarded>(wrong_key));
  EXPECT_EQ(std::get<Discarded>(wrong_key).diagnostic,
            "zirfo: discarded a command request with a wrong invoke key: \"guess\\x0a\"");
}

// `levels` arrays, each inside the one before.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST_F(Transport, RefusesJsonNestedDeeperThanTheLimitOnBothRoutes) {
  const std::string too_deep = "nests deeper than " + std::to_string(kJsonNestingLimit) + " levels";
  const Response at_limit = answered(post("plugin%3Ashell%7Cspawn", nested(kJsonNestingLimit)));
  EXPECT_EQ(at_limit.header("Zirfo-Result"), "ok");
  EXPECT_EQ(text_of(at_limit), nested(kJsonNestingLimit));
  // One level over the limit fixes the exact boundary; the huge depth shows that the refusal does
  // not depend on how far the nesting goes.
  for (const int levels : {kJsonNestingLimit + 1, 300'000}) {
    const Response refused = answered(post("plugin%3Ashell%7Cspawn", nested(levels)));
    EXPECT_EQ(refused.status, 500) << levels;
    EXPECT_EQ(text_of(refused), "the request body " + too_deep);
  }

  // A message carries its arguments one level down; its callbacks are still answered.
  const ViewIdentity view{"main", "main", "zirfo://localhost/"};
  const auto& transport = application_->transport();
  // The message's own object is the first level, so arrays of one level less than the limit just
  // fit.
  const auto inside_limit =
      transport.handle_message(message("plugin:shell|spawn", kKey, nested(kJsonNestingLimit - 1)), view);
  ASSERT_TRUE(std::holds_alternative<ChannelCall>(inside_limit));
  // With that outer object, arrays of exactly the limit are already one level too deep.
  for (const int levels : {kJsonNestingLimit, 300'000}) {
    const auto refused = transport.handle_message(message("plugin:shell|spawn", kKey, nested(levels)), view);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << levels;
    EXPECT_EQ(std::get<std::string>(refused),
              "window.__ZIRFO_BRIDGE__.runCallback(22, \"the message " + too_deep + "\")");
  }
  // A wrong key is still discarded without an answer.
  const auto guessed = transport.handle_message(message("plugin:shell|spawn", "guess", nested(300'000)), view);
  // The key therefore counts before the depth: the same message with the right key gets the
  // nesting error, with a wrong one nothing.
  EXPECT_TRUE(std::holds_alternative<Discarded>(guessed));
}

}  // namespace
}  // namespace zirfo::ipc
