// The API browser: the embedded description, tried against this service.
window.addEventListener('load', () => {
  window.ui = SwaggerUIBundle({
    url: 'openapi.yaml',
    dom_id: '#swagger-ui',
    // Without deep links: each would be a link inside the operation's
    // button, two controls in one that a keyboard or screen reader cannot
    // tell apart.
    deepLinking: false,
    presets: [SwaggerUIBundle.presets.apis],
    layout: 'BaseLayout',
    validatorUrl: null,
    // The service takes an upload only with this header, which no other web
    // site can make a browser send.
    requestInterceptor: (request) => {
      request.headers['X-Requested-With'] = 'XMLHttpRequest';
      return request;
    },
  });
  // The server drop-down and the copy buttons come without a name, the
  // headings skip levels (the operation groups' under the title, an open
  // operation's under its group), and the code boxes, which scroll sideways
  // on a phone, cannot be reached by keyboard: all are mended whenever drawn.
  const copyNames = [['.curl-command', 'Copy the curl command'], ['.response-col_description', 'Copy the response body']];
  const name = () => {
    const servers = document.getElementById('servers');
    if (servers && !servers.hasAttribute('aria-label')) servers.setAttribute('aria-label', 'Server');
    for (const h of document.querySelectorAll('h3.opblock-tag:not([aria-level]), section.models > h4:not([aria-level])')) h.setAttribute('aria-level', '2');
    for (const h of document.querySelectorAll('.opblock-body h4:not([aria-level])')) h.setAttribute('aria-level', '3');
    for (const h of document.querySelectorAll('.opblock-body h5:not([aria-level])')) h.setAttribute('aria-level', '4');
    for (const code of document.querySelectorAll('.opblock-body .microlight:not([tabindex])')) code.setAttribute('tabindex', '0');
    for (const b of document.querySelectorAll('.copy-to-clipboard > button:not([aria-label])')) {
      const named = copyNames.find(([where]) => b.closest(where));
      b.setAttribute('aria-label', named ? named[1] : 'Copy to clipboard');
    }
  };
  new MutationObserver(name).observe(document.getElementById('swagger-ui'), { childList: true, subtree: true });
});
